// One document's steps on the reader. They run on the document's worker, several at once.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "base/text.h"
#include "platform/messages.h"
#include "raw_image.h"
#include "scanner/scan_machine_dov.h"

namespace dov::ds {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t kReadyToFeed = 1;
constexpr int kReadyPolls = 50;
constexpr auto kReadyPollInterval = 100ms;
constexpr uint32_t kLargestImage = 32 << 20;

struct Trouble {
    const char* text;
    ErrorCode code;
};

Trouble TroubleOf(DOV_RESULT result) {
    switch (result) {
    case DOV_ERR_READER_1:
    case DOV_ERR_READER_4: return {"Document jam!", EXGEN_PAPERJAM};
    case DOV_ERR_NO_DOCUMENT: return {"No document to process!", EXGEN_NODOC};
    case DOV_ERR_DOUBLE_FEED: return {"Double feed!", EXGEN_PAPERDOUBLEFEED};
    default: return {"Acquisition error!", EXGEN_DEVERR};
    }
}

// The reader puts a letter for the font before the text. After 'o' the font is whichever it was
// told to read.
Codelines ParseCodeline(const std::string& reading, uint8_t opticalFontMask) {
    if (reading.size() < 2)
        return {};
    const auto in = [&](TW_INT16 font) { return std::vector<Codeline>{{reading.substr(1), font}}; };
    switch (reading.front()) {
    case 'C': return {.magnetic = in(CTW_CMC7)};
    case 'E': return {.magnetic = in(CTW_E13B)};
    case 'a': return {.optical = in(CTW_OCRA)};
    case 'b': return {.optical = in(CTW_OCRB)};
    case 'c': return {.optical = in(CTW_E13B)};
    case 'f': return {.optical = in(CTW_OCRBALFANUM)};
    case 'o': return {.optical = in(OpticalFontOf(opticalFontMask))};
    default: return {};
    }
}

// Not filled, so only the pages that the image touches cost memory.
std::unique_ptr<std::byte[]> ImageBuffer(size_t size = kLargestImage) {
    return std::make_unique_for_overwrite<std::byte[]>(size);
}

// The device library is not told the size of the bitmap that it fills, and goes by the raw
// image's header, as this does. A colour image of the older generation grows threefold. The room
// is never less than the largest raw image, which keeps it a block of its own that goes back to
// the system when freed, rather than a share of a heap that grows with every thread that held one.
size_t BitmapRoom(const void* raw) {
    constexpr uint64_t kHeaders = 1078; // with the grey palette
    const uint64_t room = std::max<uint64_t>(raw::MostDecodedBytes(raw) + kHeaders, kLargestImage);
    if (room > static_cast<uint64_t>(PTRDIFF_MAX))
        throw CExceptionGeneric(EXGEN_LOWMEMORY, Module::ScanMachineDov);
    return static_cast<size_t>(room);
}

} // namespace

void CScanMachineDov::WaitUntilReady() const {
    for (int poll = 0; poll < kReadyPolls; ++poll) {
        Status status;
        CheckDevice(ReadStatus(status));
        if (status.state == kReadyToFeed || !mayFeed())
            return;
        std::this_thread::sleep_for(kReadyPollInterval);
    }
    throw CExceptionGeneric(EXGEN_TIMEOUT, Module::ScanMachineDov);
}

bool CScanMachineDov::OperatorRetries(const char* trouble) const {
    return mayFeed() &&
           platform::ShowWarning(std::string(info_.model.name), trouble,
                                 platform::Buttons::RetryCancel) == platform::Answer::Retry;
}

bool CScanMachineDov::ProcessDoc(CDoc& document) {
    WaitUntilReady();
    while (mayFeed()) {
        const DOV_RESULT result = usb_.DOV_SingleDocHandle(kDevice, &document.deviceId);
        if (result == DOV_ERR_OK || result == DOV_ERR_DOC_DONE)
            return true;

        const Trouble trouble = TroubleOf(result);
        if (!OperatorRetries(trouble.text))
            throw CExceptionGeneric(trouble.code, Module::ScanMachineDov, result);
        EndDoc(document);
        CheckDevice(usb_.DOV_Reset(kDevice, DOV_RESET_ERRORS));
    }
    return false;
}

Codelines CScanMachineDov::ReceiveCodeline(const CDoc& document) {
    if (decode_.mtyp == 0 && decode_.otyp == 0)
        return {};
    TW_STR255 text = {};
    uint32_t size = sizeof text;
    const DOV_RESULT result = usb_.DOV_ReceiveCodeline(kDevice, document.deviceId, text, &size);
    if (result == DOV_ERR_CODELINE_EMPTY || result == DOV_ERR_NO_CODELINE)
        return {};
    if (result != DOV_ERR_CODELINE_REJECTS)
        CheckDevice(result);
    return ParseCodeline(FieldText(text), decode_.otyp);
}

Image CScanMachineDov::ReceiveImage(const CDoc& document, Side side) {
    const uint8_t selector = side == Side::Front ? DOV_SEL_FRONT : DOV_SEL_REAR;
    return info_.sendsRawImages() ? ReceiveRawImage(document.deviceId, selector)
                                  : ReceiveProcessedImage(document.deviceId, selector);
}

Image CScanMachineDov::ReceiveRawImage(uint8_t id, uint8_t selector) const {
    auto raw = ImageBuffer();
    uint32_t size = kLargestImage;
    CheckDevice(usb_.DOV_ReceiveImage(kDevice, selector, id, raw.get(), &size));
    const auto bmp = ImageBuffer(BitmapRoom(raw.get()));
    CheckDevice(usb_.DOV_ConvertImage(kDevice, raw.get(), DOV_FMT_BMP, bmp.get(), nullptr,
                                      DOV_SAVE_MEMORY));
    raw.reset();
    return Image::FromBmp(images_, bmp.get());
}

Image CScanMachineDov::ReceiveProcessedImage(uint8_t id, uint8_t selector) const {
    CheckDevice(usb_.DOV_ReceiveDocImage(id, selector, 0));
    DI_HANDLE handle = 0;
    const DOV_RESULT exported = usb_.DOV_ExportDocImage(id, selector, &handle, /*copy=*/0);
    Image image(images_, exported == DOV_ERR_OK ? handle : 0);
    const DOV_RESULT deleted = usb_.DOV_DeleteDocImage(id, selector);
    CheckDevice(exported);
    CheckDevice(deleted);
    return image;
}

void CScanMachineDov::EndDoc(CDoc& document) {
    const uint8_t id = std::exchange(document.deviceId, 0);
    if (id != 0)
        CheckDevice(usb_.DOV_DocFree(kDevice, id));
}

} // namespace dov::ds
