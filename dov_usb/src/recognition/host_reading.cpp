#include "recognition/host_reading.h"

#include "base/log.h"
#include "base/text.h"
#include "device/registers_v2.h"
#include "recognition/askew_strip.h"
#include "recognition/font_set.h"
#include "recognition/host_strip.h"
#include "recognition/passes.h"
#include "recognition/strip_state.h"

#include <new>
#include <vector>

namespace dov::usb {
namespace {

constexpr Milliseconds kSemaphoreWait = 20s;
constexpr Milliseconds kStripWait = 2500ms;
constexpr Milliseconds kStripPoll = 50ms;
constexpr uint32_t kDefaultFirstSample = 704;
constexpr size_t kPageUnit = 512;
constexpr size_t kLargestPiece = 128000;
// No strip comes near this: 330 mm of colour is about 1.2 MB.
constexpr size_t kLargestStrip = 64 << 20;

// The older generation's codes for several passes are whole values, where the newer one's are bits.
constexpr uint8_t kFontCodeTaggedV2 = 138;
constexpr uint8_t kFontCodeTaggedWithOcrAV2 = 139;

struct HostStrip {
    std::vector<uint8_t> samples; // fits the strip, rounded up to whole pages
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t firstSample = 0;
};

// The reader's strip register shows the strip that waits for the host; the document's own block
// tells whether it is lost.
PublicCode WaitForStrip(DOV_DEVICE& device, uint8_t id, StripBlock& strip) {
    return PollForCode({kStripPoll, kStripWait, DOV_ERR_IMAGE_NOT_READY}, [&]() -> CodePollResult {
        DOV_TRY(PublicCode(Reg_Read(device, strip)));
        DocumentBlock document;
        DOV_TRY(PublicCode(Reg_Read(device, document, id)));
        if (strip.state == ImageState::Ready)
            return DOV_ERR_OK;
        if (document.state == DocState::Fault)
            return DOV_ERR_IMAGE_NOT_READY;
        return std::nullopt;
    });
}

PublicCode Ocr_ReceiveStrip(DOV_DEVICE& device, uint8_t id, HostStrip& out) {
    StripBlock strip;
    DOV_TRY(WaitForStrip(device, id, strip));
    out.width = strip.lines.get();
    out.height = strip.samples.get();
    out.firstSample = strip.firstSampleSixteens == 0 ? kDefaultFirstSample : strip.firstSample();
    const size_t count = size_t{out.width} * out.height;
    if (count == 0)
        return DOV_ERR_IMAGE_EMPTY;
    const size_t total = (count + kPageUnit - 1) / kPageUnit * kPageUnit;
    if (total > kLargestStrip)
        return DOV_ERR_OUT_OF_MEMORY;
    out.samples.assign(total, 0);
    for (size_t done = 0; done < total;) {
        const size_t piece = std::min(total - done, kLargestPiece);
        if (Failed(Usb_ReadData(device.link, Page::Strip, id,
                                std::span(out.samples).subspan(done, piece))))
            return DOV_ERR_IMAGE_READ;
        done += piece;
    }
    return DOV_ERR_OK;
}

// Turns the strip into the grey image of its zone, as the reader's settings say.
PublicCode PrepareStrip(DOV_DEVICE& device, HostStrip& strip, std::vector<uint8_t>& zone,
                        ocr::LineImage& image) {
    ImageBlock settings;
    DOV_TRY(PublicCode(device.isNewer() ? Reg_Read(device, settings)
                                        : Reg_ReadImageV2(device, settings)));
    if (settings.mode == ImageMode::Colour) {
        // The older reader lights each scan line in one colour, so that its strip is as long in
        // scan lines as a grey one; the newer one takes all three colours at each line.
        Ocr_StripToGrey(strip.samples, strip.width, strip.height);
        if (device.isNewer())
            strip.width /= 3;
    } else {
        const CalibrationPages pages = device.calibrationPages.get();
        Ocr_CorrectStripGain(strip.samples, strip.firstSample, pages.front[0], strip.width,
                             strip.height);
    }

    DecodeBlock decode;
    DOV_TRY(PublicCode(Reg_ReadDecodeV2(device, decode)));
    const uint32_t start = Ocr_ZoneLines(decode.opticalStart);
    const uint32_t length = Ocr_ZoneLines(decode.opticalLength);
    // Without a zone, or with one that lies beyond the strip, all of it is read.
    if (decode.opticalLength == 0 || start + length > strip.width) {
        Ocr_StraightenStrip(std::span(strip.samples).first(size_t{strip.width} * strip.height),
                            strip.width, strip.height);
        image = {strip.samples.data(), static_cast<int>(strip.width),
                 static_cast<int>(strip.height)};
        return DOV_ERR_OK;
    }
    const auto line = [&](uint32_t index) {
        return strip.samples.begin() + static_cast<ptrdiff_t>(size_t{index} * strip.height);
    };
    zone.assign(line(start), line(start + length));
    Ocr_StraightenStrip(zone, length, strip.height);
    image = {zone.data(), static_cast<int>(length), static_cast<int>(strip.height)};
    return DOV_ERR_OK;
}

std::vector<OcrPass> PassesOf(uint8_t fontCode) {
    using namespace ocr;
    switch (fontCode) {
    case kFontOcrA:
    case kFontOcrB:
    case kFontE13B:
    case kFontOcrBAlphanumeric: return {{fontCode, 0}};
    case kFontAny: return {{kFontAny, kSelectSubstituteIfNeeded}};
    case kFontCodeMixed: return {{kFontE13BThenOcrB, kSelectSubstituteIfNeeded}};
    case kFontCodeTaggedV2: return {kOcrBPass, kOcrBAlphanumericPass};
    case kFontCodeTaggedWithOcrAV2: return {kOcrBPass, kOcrBAlphanumericPass, kOcrAPass};
    default: return {};
    }
}

void Ocr_HostThread(DOV_DEVICE& device, uint8_t id, uint8_t fontCode) {
    // Without the semaphore the job is dropped, and the reader reports the codeline by itself.
    const HostJobHold hold(device.hostJobs, kSemaphoreWait);
    if (!hold)
        return;
    PublicCode result = DOV_ERR_OK;
    try {
        result = Ocr_HostRead(device, id, fontCode);
    } catch (const std::bad_alloc&) {
        result = DOV_ERR_OUT_OF_MEMORY; // a strip buffer
    } catch (...) {
        result = DOV_ERR_INTERNAL;
    }
    if (Failed(result))
        Log_Write("Host recognition of document %d: %d\n", id, result.value());
}

} // namespace

bool Ocr_ReadStripText(const ocr::LineImage& image, uint8_t fontCode, std::string& text) {
    const std::vector<OcrPass> passes = PassesOf(fontCode);
    ocr::Engine engine = Ocr_Init();
    if (engine.fonts.empty() || passes.empty())
        return false;
    // The passes after the first that reads anything read its boxes again.
    bool read = false;
    std::string segments;
    for (const OcrPass& pass : passes) {
        if (const auto reading = Ocr_ReadPass(engine, pass, read ? nullptr : &image)) {
            segments += *reading;
            read = true;
        }
    }
    if (read)
        text = std::move(segments);
    return read;
}

PublicCode Ocr_HostRead(DOV_DEVICE& device, uint8_t id, uint8_t fontCode) {
    HostStrip strip;
    DOV_TRY(Ocr_ReceiveStrip(device, id, strip));
    std::vector<uint8_t> zone;
    ocr::LineImage image;
    DOV_TRY(PrepareStrip(device, strip, zone, image));
    std::string text;
    if (!Ocr_ReadStripText(image, fontCode, text))
        return DOV_ERR_NOT_AVAILABLE;
    return Usb_SendData(device.link, Page::Strip, id, BytesOf(text));
}

PublicCode Ocr_StartHostJob(DOV_DEVICE& device, uint8_t id) {
    if (!device.hostRecognition)
        return DOV_ERR_OK;
    DecodeBlock decode;
    DOV_TRY(PublicCode(Reg_ReadDecodeV2(device, decode)));
    // Bytes 8 to 11 as one number, low byte first.
    const uint32_t request = uint32_t{decode.opticalType} | uint32_t{decode.opticalStart} << 8 |
                             uint32_t{decode.opticalLength} << 16 |
                             uint32_t{decode.reserved11} << 24;
    if (request == 0)
        return DOV_ERR_OK;
    const uint8_t fontCode = decode.opticalType;
    const DOV_STATUS started =
        device.hostJobs.start([shared = device.shared_from_this(), id, fontCode] {
            Ocr_HostThread(*shared, id, fontCode);
        });
    if (Failed(started))
        Log_Write("No thread for the host recognition of document %d\n", id);
    return DOV_ERR_OK;
}

} // namespace dov::usb
