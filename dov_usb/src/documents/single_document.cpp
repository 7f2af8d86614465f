/*
 * Takes one document at a time through the newer reader, in a single call or in two halves.
 * Doc_SingleDocHandleV3 feeds and waits for the reading in one go, while Doc_DocStart ends with
 * the feed and Doc_DocWaitFeed waits for the reading. The halves share the record in Documents(),
 * found by the document's id, which carries the time-out and decode register from the start.
 * Doc_SortDocumentV3 then releases the document, and Doc_DocFreeV3 frees the record before the
 * reader's id.
 */
#include "documents/single_document.h"

#include "device/decode_register.h"
#include "documents/document_end.h"
#include "documents/document_list.h"
#include "documents/reader_checks.h"
#include "documents/strip_codeline.h"
#include "documents/transport.h"
#include "images/image_pages.h"

namespace dov::usb {
namespace {

// For a DOV_DocStart that was given a time-out of 0.
constexpr Milliseconds kSplitReadWait = 6s;

DOV_STATUS HandleDocument(DOV_DEVICE& device, DOV_DOC_RECORD& record, uint8_t& id) {
    ReaderStatus status;
    DOV_TRY(Doc_CheckReader(device, {.ready = true, .document = true, .pockets = true}, status));

    FedDocument fed;
    const DOV_STATUS feeding = Doc_Feed(device, fed, kFeedWait);
    // Set before the feed's status is tested: a feed can fail after the reader has given an id,
    // and the caller discards the record only when this is 0.
    record.id = id = fed.id;
    DOV_TRY(feeding);

    DecodeBlock decode;
    DOV_TRY(Reg_ReadDecodeV3(device, decode));
    Doc_NoteFeed(record, fed, status, decode);
    DocumentInfo info;
    DOV_TRY(Reg_ReadDocumentInfo(device, fed.id, info));
    const WorkPlan plan = record.makePlan(device, info);

    DocumentBlock block;
    // Needs Doc_NoteFeed to have run, since the unit flag in the facts picks the limit and
    // record.id is what gets polled.
    const DOV_STATUS reading =
        Doc_WaitForRead(device, record, block, Doc_UsualReadWait(device, record.facts.get()));
    // The strip is read on the record's thread, so the call returns without its codeline. A thread
    // that fails to start replaces the reading's status.
    if (WasRead(reading) && ReadsStrip(device, plan)) {
        DOV_TRY(Doc_StartStripThread(device, record,
                                     {fed.id, block.orientations, info, decode, kResultWait}));
    }
    return reading;
}

// A caller that starts documents in quick succession does not pay for reading the register anew.
DOV_STATUS KnownDecode(DOV_DEVICE& device, DecodeBlock& decode) {
    const std::optional<DecodeBlock> known = device.lastDecode.get();
    if (!known)
        return Reg_ReadDecodeV3(device, decode);
    decode = *known;
    return DOV_ST_OK;
}

// With DOV_START_AT_ONCE the limit plays no part, the path is checked too, and the feeder is
// checked whatever DOV_START_IGNORE_FEEDER says. Otherwise the wait for readiness may last up to
// the limit.
DOV_STATUS PrepareStart(DOV_DEVICE& device, uint32_t flags, Milliseconds limit,
                        ReaderStatus& status, DecodeBlock& decode) {
    const bool pockets = (flags & DOV_START_IGNORE_POCKETS) == 0;
    if (flags & DOV_START_AT_ONCE) {
        DOV_TRY(Reg_ReadDecodeV3(device, decode));
        return Doc_CheckReader(
            device, {.path = true, .ready = true, .document = true, .pockets = pockets}, status);
    }
    DOV_TRY(KnownDecode(device, decode));
    const bool document = (flags & DOV_START_IGNORE_FEEDER) == 0;
    return Doc_WaitUntilReady(device, {.document = document, .pockets = pockets}, limit, status);
}

DOV_STATUS WaitForStarted(DOV_DEVICE& device, uint8_t id, DocumentPtr& record) {
    DocumentInfo info;
    // Both calls run before either status is tested, so that the caller gets the record, and can
    // note a fault in it, even when the register read failed. If both fail, the register's error
    // is the one returned.
    const DOV_STATUS informed = Reg_ReadDocumentInfo(device, id, info);
    const DOV_STATUS found = Documents().find(id, record);
    DOV_TRY(informed);
    DOV_TRY(found);
    const WorkPlan plan = record->makePlan(device, info);
    const DocumentFacts document = record->facts.get();
    const Milliseconds limit = document.timeoutOr(kSplitReadWait);

    DocumentBlock block;
    const DOV_STATUS reading = Doc_WaitForRead(device, *record, block, limit);
    // Unlike HandleDocument, this reads the strip on the calling thread, with the decode register
    // noted at the start.
    if (WasRead(reading) && ReadsStrip(device, plan))
        DOV_TRY(
            Doc_ReadImageCodeline(device, {id, block.orientations, info, document.decode, limit}));
    return reading;
}

} // namespace

PublicCode Doc_SingleDocHandleV3(DOV_DEVICE& device, uint8_t* id) {
    if (!id)
        return BadArgument(1);

    // Added with no id yet; HandleDocument fills it in after the feed.
    const DocumentPtr record = Documents().add();
    const DOV_STATUS status = CatchingAll([&] { return HandleDocument(device, *record, *id); });
    if (status == DOV_ST_NO_DOCUMENT)
        record->noteNoDocument();
    else if (!WasRead(status))
        record->noteFault(FaultReason::Handling);

    // Nothing was fed, so no id could ever find this record again. A failing discard replaces the
    // status.
    if (record->id == 0)
        DOV_TRY(Doc_DiscardUnfed(record));
    return status;
}

PublicCode Doc_DocStart(DOV_DEVICE& device, uint8_t* id, uint32_t flags, uint32_t timeoutMs) {
    if (!id)
        return BadArgument(1);

    // The limit applies to each stage anew: with 2000, up to 2 s go to getting ready, 2 s to the
    // id and, in Doc_DocWaitFeed, 2 s to the reading.
    const Milliseconds limit(timeoutMs);
    ReaderStatus status;
    DecodeBlock decode;
    DOV_TRY(PrepareStart(device, flags, limit, status, decode));

    FedDocument fed;
    const DOV_STATUS feeding = Doc_Feed(device, fed, limit);
    *id = fed.id;
    // A record is made only for a document with an id, even if the feed then failed, so there is
    // never an unfed one to discard here.
    if (fed.id != 0) {
        const DocumentPtr record = Documents().add();
        record->facts.update([limit](DocumentFacts& document) { document.timeout = limit; });
        Doc_NoteFeed(*record, fed, status, decode);
    }
    return feeding;
}

PublicCode Doc_DocWaitFeed(DOV_DEVICE& device, uint8_t id) {
    if (id == 0)
        return BadArgument(0);

    DocumentPtr record;
    const DOV_STATUS status = WaitForStarted(device, id, record);
    // The record is null when the id was not found.
    if (record && !WasRead(status))
        record->noteFault(FaultReason::Handling);
    return status;
}

PublicCode Doc_SortDocumentV3(DOV_DEVICE& device, uint8_t id) {
    if (id == 0)
        return BadArgument(1);
    return Doc_Release(device, id);
}

PublicCode Doc_DocFreeV3(DOV_DEVICE& device, uint8_t id) {
    if (id == 0)
        return BadArgument(1);

    DocumentPtr record;
    DOV_TRY(Documents().find(id, record));
    // If this fails, the reader is not told to free its id. The record's facts are still needed
    // afterwards for the time-out.
    DOV_TRY(Doc_FreeRecord(device, record));
    return Doc_FreeOnDevice(device, id, record->facts.get().timeoutOr(kEjectWait));
}

PublicCode Doc_DocFreeEx(DOV_DEVICE& device, uint8_t id, uint32_t option) {
    if (id == 0)
        return BadArgument(1);
    if (option == DOV_FREE_DOCUMENT)
        return Doc_DocFreeV3(device, id);
    // Tested before the firmware, so an unknown option is a bad argument at level 120 as well.
    if (option != DOV_FREE_EARLY)
        return BadArgument(2);
    if (device.firmwareLevel < 123)
        return DOV_ST_NOT_SUPPORTED;
    // Neither waits for the document to leave the path nor touches its record.
    return Usb_Document(device.link, DocumentAction::FreeEarly, id);
}

} // namespace dov::usb
