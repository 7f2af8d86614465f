/*
 * Carries a document through an older reader by polling its registers: feed, wait for the reading,
 * fetch codeline and image, free. Doc_WaitFeedV2 comes first, since it yields the id that the
 * fetching calls need and that Dev_FreeDocumentV2 gives back. The waits for a document share Poll,
 * which repeats a probe until it returns a code or the limit passes. Host recognition touches this
 * path twice: a successful feed ends by starting the host's job, and fetching an image waits for a
 * hold on those jobs.
 */
#include "documents/older_documents.h"

#include "base/text.h"
#include "base/values.h"
#include "documents/codeline_text.h"
#include "raw_image.h"
#include "recognition/host_reading.h"

#include <cstring>

namespace dov::usb {
namespace {

constexpr Milliseconds kPoll = 50ms;
constexpr Milliseconds kFeedWait = 3000ms;
constexpr Milliseconds kCodelineWait = 3000ms;
constexpr Milliseconds kImageWait = 5000ms;
constexpr Milliseconds kFreeWait = 3000ms;
constexpr Milliseconds kHostJobWait = 20s;
constexpr size_t kCodelinePage = 1024;
// Exactly 250 units of kPageUnit, so the rounding in the transfer loop can change nothing but an
// image's last piece.
constexpr size_t kPiece = 128000;
constexpr size_t kPageUnit = 512;

// The error byte's gravest bit.
DOV_RESULT ErrorCode(uint8_t error) {
    // The order of the tests is the ranking: 0x06 gives DOV_ERR_DOUBLE_FEED, because 0x02 is
    // tested before 0x04.
    if ((error & 0x08) != 0)
        return DOV_ERR_READER_8;
    if ((error & 0x02) != 0)
        return DOV_ERR_DOUBLE_FEED;
    if ((error & 0x01) != 0)
        return DOV_ERR_READER_1;
    if ((error & 0x04) != 0)
        return DOV_ERR_READER_4;
    // None of the low four bits is set, so the byte itself becomes the code: 0x10 gives 16. Zero
    // would come back as zero, hence the callers' test for an error first.
    return error;
}

// Reports the lowest full pocket for which a stop is set. With pockets 1 and 3 full (bits 0x05)
// and a stop for the third alone, the answer is DOV_ERR_POCKET_3. Other models pass unchecked.
PublicCode FullPocket(const DOV_DEVICE& device, const ReaderStatus& status) {
    if (!IsOneOf(device.model, {Model::DOV7200, Model::DOV7205, Model::DOV7210}))
        return DOV_ERR_OK;
    const auto stops = device.older.get().stopsWhenFull;
    constexpr DOV_RESULT kCodes[] = {DOV_ERR_POCKET_1, DOV_ERR_POCKET_2, DOV_ERR_POCKET_3,
                                     DOV_ERR_POCKET_4, DOV_ERR_POCKET_5, DOV_ERR_POCKET_6};
    const int pockets = device.model == Model::DOV7210 ? 6 : 3;
    for (int pocket = 0; pocket < pockets; ++pocket) {
        if (stops[pocket] && (status.pockets >> pocket & 1) != 0)
            return kCodes[pocket];
    }
    return DOV_ERR_OK;
}

// Runs the probe until it yields a code, be it success or failure; nullopt means ask again.
// Lateness is worked out after the pause but tested after the probe, so a last probe is made once
// the limit has passed, and an answer that arrives during the final pause still counts.
template <class Probe>
PublicCode Poll(Milliseconds limit, PublicCode onTimeout, Probe probe) {
    const Clock::time_point deadline = Clock::now() + limit;
    for (bool late = false;; late = Clock::now() >= deadline) {
        if (const std::optional<PublicCode> result = probe())
            return *result;
        if (late)
            return onTimeout;
        Pause(kPoll);
    }
}

PublicCode ReadDocument(DOV_DEVICE& device, uint8_t id, DocumentBlock& block) {
    return Failed(Reg_Read(device, block, id)) ? PublicCode(DOV_ERR_COMM) : DOV_ERR_OK;
}

// Waits until the document is read: 0, 1013, 1014 or 1001.
PublicCode WaitForRead(DOV_DEVICE& device, uint8_t& id) {
    // Kept across probes: the stop may be seen in one round and the state become known in a later
    // one.
    bool done = false;
    const PublicCode read = Poll(kFeedWait, DOV_ERR_FEED_TIMEOUT, [&]() -> std::optional<PublicCode> {
        DocumentBlock document;
        DOV_TRY(ReadDocument(device, id, document));
        if (document.stopped()) {
            GeneralBlock general;
            DOV_TRY(PublicCode(Reg_Read(device, general)));
            // With this setting a stop is taken for a double feed and ends the wait, the id
            // staying in place; without it the stop is merely remembered.
            if (general.stopsOnDoubleFeed())
                return DOV_ERR_DOUBLE_FEED;
            done = true;
        }
        if (document.state != DocState::Unknown)
            return DOV_ERR_OK;
        return std::nullopt;
    });
    if (read != DOV_ERR_FEED_TIMEOUT)
        return Failed(read) ? read : done ? PublicCode(DOV_ERR_DOC_DONE) : read;
    // The wait ran out, so the reader is asked for a reason; an error found there replaces the
    // timeout.
    ReaderStatus status;
    if (Failed(Reg_ReadReaderV2(device, status)) || status.error == 0)
        return DOV_ERR_FEED_TIMEOUT;
    // The outcome is dropped, as the reader's error is what the caller must learn; the id goes to
    // 0 either way.
    static_cast<void>(Dev_FreeDocumentV2(device, id));
    id = 0;
    return ErrorCode(status.error);
}

// `rear` selects the calibration pages and the halving in SetResolution; the windows count as
// front.
struct PageOf {
    uint8_t selector;
    Page page;
    bool window;
    bool rear;
};
constexpr PageOf kPages[] = {{DOV_SEL_FRONT, Page::Front, false, false},
                             {DOV_SEL_REAR, Page::Rear, false, true},
                             {DOV_SEL_WINDOW1, Page::Window1, true, false},
                             {DOV_SEL_WINDOW2, Page::Window2, true, false}};

// Needs scanLines and samples filled in beforehand, since code 5 halves them for the rear: 1000 by
// 800 becomes 500 by 400 at 100 dpi. An unknown code leaves the header's resolution alone.
void SetResolution(uint8_t code, bool rear, raw::DOV_QR_HEADER& header) {
    switch (code) {
    case 1: header.dpiX = 100, header.dpiY = 200; break;
    case 2: header.dpiX = 200, header.dpiY = 200; break;
    case 3: header.dpiX = 200, header.dpiY = 100; break;
    case 4: header.dpiX = 100, header.dpiY = 100; break;
    case 5:
        header.dpiX = header.dpiY = rear ? 100 : 200;
        if (rear) {
            header.scanLines /= 2;
            header.samples /= 2;
        }
        break;
    default: break;
    }
}

} // namespace

PublicCode Reg_ReadReaderV2(DOV_DEVICE& device, ReaderStatus& status) {
    if (!Failed(Reg_Read(device, status)))
        return DOV_ERR_OK;
    Pause(1000ms);
    const bool failed = Failed(Reg_Read(device, status));
    // The second failure costs a pause too, so a call that fails takes at least two seconds.
    if (failed)
        Pause(1000ms);
    return failed ? PublicCode(DOV_ERR_COMM) : DOV_ERR_OK;
}

PublicCode Doc_WaitFeedV2(DOV_DEVICE& device, uint8_t& id) {
    id = 0;
    ReaderStatus status;
    DOV_TRY(PublicCode(Failed(Reg_Read(device, status)) ? DOV_ERR_COMM : DOV_ERR_OK));
    // The order ranks the answers: an error byte hides a reader that is not ready, which hides an
    // empty feeder, which hides a full pocket. The feed is sent once these have passed.
    if (status.error != 0)
        return ErrorCode(status.error);
    if (status.state != ReaderState::Ready)
        return DOV_ERR_NOT_READY;
    if (status.feeder == 0)
        return DOV_ERR_NO_DOCUMENT;
    DOV_TRY(FullPocket(device, status));

    DOV_TRY(PublicCode(Usb_Document(device.link, DocumentAction::Feed, 0)));
    // The block of document 0 gives the id of the document just fed, or 0 while there is none yet.
    const PublicCode waited = Poll(kFeedWait, DOV_ERR_FEEDER_TIMEOUT, [&]() -> std::optional<PublicCode> {
        DocumentBlock document;
        DOV_TRY(ReadDocument(device, 0, document));
        id = document.id;
        return id != 0 ? std::optional<PublicCode>(DOV_ERR_OK) : std::nullopt;
    });
    DOV_TRY(waited);
    DOV_TRY(WaitForRead(device, id));
    return Ocr_StartHostJob(device, id);
}

PublicCode Dev_ReceiveCodelineV2(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size) {
    if (id == 0)
        return BadArgument(1);
    if (!text)
        return BadArgument(2);
    if (!size || *size == 0)
        return BadArgument(3);
    // Saved before the size is cleared; a failure ahead of the copy below leaves an empty text and
    // length 0.
    const uint32_t room = *size;
    text[0] = '\0';
    *size = 0;
    DocumentBlock document;
    const PublicCode waited = Poll(kCodelineWait, DOV_ERR_CODELINE_TIMEOUT, [&]() -> std::optional<PublicCode> {
        DOV_TRY(ReadDocument(device, id, document));
        return document.codeline == CodelineState::Pending ? std::nullopt
                                                           : std::optional<PublicCode>(DOV_ERR_OK);
    });
    DOV_TRY(waited);
    if (document.codeline == CodelineState::None)
        return DOV_ERR_NO_CODELINE;

    uint8_t page[kCodelinePage] = {};
    DecodeBlock decode;
    if (Failed(Usb_ReadData(device.link, Page::Codeline, id, page)) ||
        Failed(Reg_Read(device, decode)))
        return DOV_ERR_COMM;
    std::string codeline(TextOf(page));
    CodelineState state = document.codeline;
    // Such a text is a record still to be parsed, and the parse decides the state in place of the
    // reader's.
    if ((decode.opticalType & 0x80) != 0 && codeline.starts_with('O'))
        state = Dev_ParseCodelineRecord(CodelineFontCode(decode), codeline);
    *size = static_cast<uint32_t>(CopyText(codeline, text, room));

    // The text is handed over before the state is judged, so a caller who gets an error may still
    // find characters in it.
    if (state == CodelineState::Read)
        return DOV_ERR_OK;
    // The remaining states serve as public codes just as they stand.
    if (state != CodelineState::Empty)
        return static_cast<DOV_RESULT>(state);
    HardwareBlock hardware;
    if (Failed(Reg_Read(device, hardware)))
        return DOV_ERR_COMM;
    // The reader leaves recognition to the host, and the host has none: this case gets a code of
    // its own, apart from a strip that gave nothing.
    const bool noFonts =
        hardware.recognition == HardwareBlock::kRecognitionOnHost && !device.hostRecognition;
    return noFonts ? DOV_ERR_HOST_OCR_MISSING : DOV_ERR_CODELINE_EMPTY;
}

uint32_t Dev_CodelineFlagsV2(DOV_DEVICE& device, std::string_view text) {
    DecodeBlock decode;
    // A failed read is not reported; the flags then rest on the text alone, with no fonts.
    const bool known = !Failed(Reg_Read(device, decode));
    const uint32_t fonts =
        known ? DecodeFlags(decode.magneticFonts(), decode.opticalFonts()) : uint32_t{0};
    return Dev_GetCodelineFlags(text, fonts);
}

PublicCode Dev_ReceiveImageV2(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                              uint32_t* size) {
    const PageOf* page = std::find_if(std::begin(kPages), std::end(kPages),
                                      [&](const PageOf& p) { return p.selector == selector; });
    if (page == std::end(kPages))
        return BadArgument(1);
    if (id == 0)
        return BadArgument(2);
    if (!buffer || !size)
        return BadArgument(3);
    if (!device.older.get().imageModeSet)
        return DOV_ERR_IMAGE_FLAG;
    const uint32_t room = *size;
    *size = 0;

    DocumentBlock document;
    const PublicCode waited = Poll(kImageWait, DOV_ERR_IMAGE_NOT_READY, [&]() -> std::optional<PublicCode> {
        DOV_TRY(ReadDocument(device, id, document));
        // A fault ends the wait at once, with the code that a timeout would give.
        if (document.state == DocState::Fault)
            return DOV_ERR_IMAGE_NOT_READY;
        return document.images == ImageState::Ready ? std::optional<PublicCode>(DOV_ERR_OK)
                                                     : std::nullopt;
    });
    DOV_TRY(waited);
    // Lives until the function returns, so the transfer below runs under the hold. Without host
    // recognition it stays empty.
    std::optional<HostJobHold> hold;
    if (device.hostRecognition && !hold.emplace(device.hostJobs, kHostJobWait))
        return DOV_ERR_IMAGE_NOT_READY;

    ImageBlock image;
    if (Failed(Reg_Read(device, image)))
        return DOV_ERR_COMM;
    raw::DOV_QR_HEADER header;
    header.crop = page->window ? raw::QrCrop::Whole : raw::QrCrop::FindBorders;
    header.side = page->rear ? raw::QrSide::Rear : raw::QrSide::Front;
    header.colorMode = static_cast<raw::QrColorMode>(image.mode);
    header.bitsPerSample = image.colour == 3 ? image.greyDepth : image.colour == 2 ? 4 : 0;
    header.scanLines = document.lines.get();
    header.samples = document.samples.get();
    SetResolution(static_cast<uint8_t>(image.resolution), page->rear, header);
    const CalibrationPages pages = device.calibrationPages.get();
    const auto& side = page->rear ? pages.rear : pages.front;
    for (size_t plane = 0; plane < side.size(); ++plane)
        std::copy(side[plane].begin(), side[plane].end(), header.gain[plane].begin());

    // Counted after SetResolution, because that may halve both dimensions.
    const size_t count = header.sampleCount();
    if (count == 0)
        return DOV_ERR_IMAGE_EMPTY;
    if (count + sizeof header > room)
        return DOV_ERR_IMAGE_MEMORY;
    auto* bytes = static_cast<uint8_t*>(buffer);
    raw::WriteHeader(bytes, header);
    for (size_t done = 0; done < count;) {
        const size_t piece = std::min(count - done, kPiece);
        // Rounded up to whole units: a last piece of 100 is asked for as 512. The minimum below
        // keeps the surplus inside the caller's buffer.
        const size_t asked = (piece + kPageUnit - 1) / kPageUnit * kPageUnit;
        const std::span<uint8_t> into(bytes + sizeof header + done,
                                      std::min(asked, room - sizeof header - done));
        if (Failed(Usb_ReadData(device.link, page->page, id, into)))
            return DOV_ERR_IMAGE_READ;
        // Counts the wanted bytes, not the padding. The size is set after the loop, so a failed
        // piece leaves it 0.
        done += piece;
    }
    *size = static_cast<uint32_t>(count + sizeof header);
    return DOV_ERR_OK;
}

PublicCode Dev_FreeDocumentV2(DOV_DEVICE& device, uint8_t id) {
    if (id == 0)
        return BadArgument(1);
    const PublicCode waited = Poll(kFreeWait, DOV_ERR_EJECT, [&]() -> std::optional<PublicCode> {
        DocumentBlock document;
        DOV_TRY(ReadDocument(device, id, document));
        // A document in the path is waited for; if it stays there, DOV_ERR_EJECT is returned and
        // no Free is sent.
        return document.state == DocState::InPath ? std::nullopt
                                                  : std::optional<PublicCode>(DOV_ERR_OK);
    });
    DOV_TRY(waited);
    return Usb_Document(device.link, DocumentAction::Free, id);
}

} // namespace dov::usb
