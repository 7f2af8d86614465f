/*
 * Moves a document through the newer reader by sending USB commands and polling registers until
 * the wanted state shows. Doc_Feed obtains the id, and Doc_NoteFeed has to enter it in the record
 * before Doc_WaitForRead, which polls by record.id. The waits for feed, reading, idle and eject
 * have separate time-out statuses, so a caller can tell where a document got stuck.
 */
#include "documents/transport.h"

#include "base/values.h"

namespace dov::usb {
namespace {

constexpr DOV_STATUS kStoppedByDoubleFeed = ReaderError(1);

DOV_STATUS WaitForId(DOV_DEVICE& device, DocumentBlock& block, Milliseconds limit) {
    const Polling polling{.every = 50ms, .limit = limit, .onTimeout = DOV_ST_FEEDER_TIMEOUT};
    return PollUntil(polling, [&]() -> PollResult {
        DOV_TRY(Reg_ReadDocument(device, Register::DocumentFeed, 0, block));
        return DoneIf(block.id != 0);
    });
}

// From level 118 the flag is in the block already read, and levels 116 and 117 need a register of
// their own. Below 116 it keeps the false that Doc_Feed set.
DOV_STATUS ReadUnitFlag(DOV_DEVICE& device, const DocumentBlock& block, bool& flag) {
    if (device.firmwareLevel >= 118) {
        flag = block.unit() == 1;
    } else if (device.firmwareLevel >= 116) {
        ScanUnitBlock scanUnit;
        DOV_TRY(Reg_Read(device, scanUnit));
        flag = scanUnit.unit == 1;
    }
    return DOV_ST_OK;
}

PollResult ProbeRead(DOV_DEVICE& device, uint8_t id, DocumentBlock& block) {
    DOV_TRY(Reg_ReadDocument(device, Register::DocumentRead, id, block));
    // Taken now because the DocumentImages read below overwrites the block.
    const bool stopped = block.stopped();

    if (IsOneOf(block.state, {DocState::InPath, DocState::Ejected})) {
        if (device.firmwareLevel >= 123)
            DOV_TRY(Reg_ReadDocument(device, Register::DocumentImages, id, block));
        return stopped ? DOV_ST_DOC_DONE : DOV_ST_OK;
    }
    if (block.state == DocState::NoDocument)
        return DOV_ST_NO_DOCUMENT;
    if (block.state == DocState::Fault) {
        ReaderStatus status;
        const DOV_STATUS error = Dev_ReadStatus(device, status);
        // A double-feed error on a stopped document is not returned here: the general register
        // decides below whether it counts as one. A fault without a reported error goes on
        // polling.
        if (Failed(error) && !(stopped && error == kStoppedByDoubleFeed))
            return error;
    }
    if (stopped) {
        GeneralBlock general;
        DOV_TRY(Reg_Read(device, general));
        if (general.stopsOnDoubleFeed())
            return DOV_ST_DOUBLE_FEED;
    }
    return kKeepWaiting;
}

DOV_STATUS WaitForIdle(DOV_DEVICE& device) {
    const Polling polling{.every = 100ms, .limit = 3s, .onTimeout = DOV_ST_NOT_IDLE};
    return PollUntil(polling, [&]() -> PollResult {
        ReaderStatus status;
        DOV_TRY(Dev_ReadStatus(device, status));
        return DoneIf(status.state == ReaderState::Idle);
    });
}

// NoDocument and Fault end the wait as Ejected does, so the id of a sheet that was never picked or
// that jammed can still be freed.
DOV_STATUS WaitForEject(DOV_DEVICE& device, uint8_t id, Milliseconds limit) {
    const Polling polling{.every = 100ms, .limit = limit, .onTimeout = DOV_ST_EJECT_TIMEOUT};
    return PollUntil(polling, [&]() -> PollResult {
        DocumentBlock block;
        DOV_TRY(Reg_Read(device, block, id));
        if (block.state == DocState::Unknown)
            return DOV_ST_UNKNOWN_DOCUMENT;
        return DoneIf(
            IsOneOf(block.state, {DocState::Ejected, DocState::NoDocument, DocState::Fault}));
    });
}

} // namespace

DOV_STATUS Doc_Feed(DOV_DEVICE& device, FedDocument& fed, Milliseconds limit) {
    fed = {};
    DOV_TRY(Usb_Document(device.link, DocumentAction::Feed, 0));

    DocumentBlock block;
    DOV_TRY(WaitForId(device, block, limit));
    // Set before the unit flag is read, so a failure there still leaves the caller the id.
    fed.id = block.id;
    return ReadUnitFlag(device, block, fed.unitFlag);
}

void Doc_NoteFeed(DOV_DOC_RECORD& record, const FedDocument& fed, const ReaderStatus& status,
                  const DecodeBlock& decode) {
    record.facts.update([&](DocumentFacts& document) {
        document.unitFlag = fed.unitFlag;
        document.noRead = status.skipsCodeline();
        document.decode = decode;
    });
    record.id = fed.id;
}

// The unit flag outranks the family: with it set, a newer-family reader gets 6 s, not 10 s.
Milliseconds Doc_UsualReadWait(const DOV_DEVICE& device, const DocumentFacts& document) {
    if (document.unitFlag)
        return 6s;
    return device.config.newerFamily ? 10s : 4s;
}

DOV_STATUS Doc_WaitForRead(DOV_DEVICE& device, DOV_DOC_RECORD& record, DocumentBlock& block,
                           Milliseconds limit) {
    const DOV_STATUS status =
        PollUntil({.every = 100ms, .limit = limit, .onTimeout = DOV_ST_READ_TIMEOUT},
                  [&] { return ProbeRead(device, record.id, block); });
    if (status == DOV_ST_DOC_DONE)
        record.noteFault(FaultReason::Stopped);
    if (status == DOV_ST_NO_DOCUMENT)
        record.noteNoDocument();
    return status;
}

DOV_STATUS Doc_Release(DOV_DEVICE& device, uint8_t id) {
    // Readers that sort early take the release at once; others must first become idle, within 3 s.
    if (!device.config.sortsEarly)
        DOV_TRY(WaitForIdle(device));
    return Usb_Document(device.link, DocumentAction::Release, id);
}

DOV_STATUS Doc_FreeOnDevice(DOV_DEVICE& device, uint8_t id, Milliseconds limit) {
    if (id == 0)
        return DOV_ST_MISSING;
    // If the document does not leave in time, Free is not sent and the reader keeps the id.
    DOV_TRY(WaitForEject(device, id, limit));
    return Usb_Document(device.link, DocumentAction::Free, id);
}

} // namespace dov::usb
