// The older generation's images: a QR buffer of the reader's samples, with the calibration pages
// that the image library needs to decode them.
#include "base/values.h"
#include "device/registers_v2.h"
#include "documents/document_list.h"
#include "documents/documents_v2.h"
#include "raw_image.h"

#include <algorithm>
#include <vector>

namespace dov::usb {
namespace {

// Exactly 250 blocks, so the rounding in ReadSamples can change nothing but the last piece.
constexpr size_t kPiece = 128000;
constexpr size_t kPieceUnit = 512; // the reader sends whole blocks of this
constexpr auto kImageWait = 5000ms;
constexpr auto kHostReadingWait = 20000ms;
constexpr int kWindowUnit = ImageWindow::kUnitDots;

// `windowIndex` picks an entry of the image block's windows and counts only when `window` is set.
// A window leaves `rear` false, and so takes the front's calibration pages.
struct OlderImage {
    bool window = false;
    bool rear = false;
    int windowIndex = 0;
};

// A selector outside these four gives nullopt, which Dev_ReceiveImageV2 reports as a bad first
// argument.
std::optional<OlderImage> ImageOf(uint8_t selector) {
    switch (selector) {
    case DOV_SEL_FRONT: return OlderImage{};
    case DOV_SEL_REAR: return OlderImage{.rear = true};
    case DOV_SEL_WINDOW1: return OlderImage{.window = true};
    case DOV_SEL_WINDOW2: return OlderImage{.window = true, .windowIndex = 1};
    default: return std::nullopt;
    }
}

// On success `block` holds the last read, whose line and sample counts ReceiveImage goes on to
// use. A fault ends the wait early with the same code as a timeout.
PublicCode AwaitImage(DOV_DEVICE& device, uint8_t id, DocumentBlock& block) {
    return PollForCode({50ms, kImageWait, DOV_ERR_IMAGE_NOT_READY}, [&]() -> CodePollResult {
        DOV_TRY(Reg_Read(device, block, id));
        if (block.state == DocState::Fault)
            return DOV_ERR_IMAGE_NOT_READY;
        return block.images == ImageState::Ready ? CodePollResult(DOV_ERR_OK) : std::nullopt;
    });
}

// Governs two things that must agree: the arrangement named in the header, and the halved data
// size in ReceiveImage.
bool PacksColour(const DOV_DEVICE& device) {
    return IsOneOf<uint8_t>(device.hardware.boardKind, {0x82, 0x83});
}

// Scan lines along the transport by samples along the sensor, and their resolutions.
struct Geometry {
    int lines = 0;
    int samples = 0;
    int dpiX = 0;
    int dpiY = 0;
};

// The counts are kept as they come, except for the rear in the mixed mode, where 1000 by 800
// becomes 500 by 400. An unknown code keeps them too, with a resolution of 0, so the image is
// still fetched.
Geometry SideGeometry(Resolution code, int lines, int samples, bool rear) {
    switch (code) {
    case Resolution::Dpi100x200: return {lines, samples, 100, 200};
    case Resolution::Dpi200: return {lines, samples, 200, 200};
    case Resolution::Dpi200x100: return {lines, samples, 200, 100};
    case Resolution::Dpi100: return {lines, samples, 100, 100};
    case Resolution::Front200Rear100:
        return rear ? Geometry{lines / 2, samples / 2, 100, 100}
                    : Geometry{lines, samples, 200, 200};
    default: return {lines, samples, 0, 0};
    }
}

// A window keeps the sensor's full resolution, and stops at the side's edges.
Geometry WindowGeometry(Resolution code, int lines, int samples, const ImageWindow& window) {
    using enum Resolution;
    // Brings the side to 200 dpi in both directions before the window is cut: 500 lines by 400
    // samples at 100 dpi become 1000 by 800.
    if (IsOneOf(code, {Dpi100x200, Dpi100}))
        lines *= 2;
    if (IsOneOf(code, {Dpi200x100, Dpi100}))
        samples *= 2;
    // Cuts the wanted length to what lies behind the offset: 300 from 900 on, in a whole of 1000,
    // gives 100. An offset past the edge gives 0, which ReceiveImage answers with
    // DOV_ERR_IMAGE_EMPTY.
    const auto within = [](int wanted, int offset, int whole) {
        return std::clamp(wanted, 0, std::max(whole - offset, 0));
    };
    return {within(window.w * kWindowUnit, window.x * kWindowUnit, lines),
            within(window.h * kWindowUnit, window.y * kWindowUnit, samples), 200, 200};
}

// Sixteen grey levels come two to a byte only from the readers that pack colour; the others, and
// these in grey, send them a byte a sample, which is what the image library must be told.
uint8_t BitsPerSample(const ImageBlock& image, bool packed) {
    constexpr uint8_t kByte = 8;
    constexpr uint8_t kNibble = 4;
    // Tested first, because packed data has a `colour` of 2 as well and would otherwise be
    // declared as a byte a sample.
    if (packed)
        return kNibble;
    if (image.colour == 2)
        return kByte;
    if (image.colour == 3)
        return image.greyDepth == kNibble ? kByte : image.greyDepth;
    return 0;
}

// `packed` must be the value by which ReceiveImage sizes the data, or the header and the samples
// would disagree.
raw::DOV_QR_HEADER MakeHeader(const DOV_DEVICE& device, const ImageBlock& image,
                              const OlderImage& which, const Geometry& geometry, bool packed) {
    raw::DOV_QR_HEADER header;
    header.crop = which.window ? raw::QrCrop::Whole : raw::QrCrop::FindBorders;
    header.side = which.rear ? raw::QrSide::Rear : raw::QrSide::Front;
    header.colorMode = static_cast<raw::QrColorMode>(image.mode);
    header.bitsPerSample = BitsPerSample(image, packed);
    header.scanLines = static_cast<uint16_t>(geometry.lines);
    header.samples = static_cast<uint16_t>(geometry.samples);
    header.dpiX = static_cast<uint8_t>(geometry.dpiX);
    header.dpiY = static_cast<uint8_t>(geometry.dpiY);
    header.colorLayout = PacksColour(device) ? raw::kQrSecondArrangement : 0;
    // A window begins partway along the sensor, so its gain must start there too; this is the
    // offset that WindowGeometry used for the samples.
    if (which.window)
        header.setGainStart(
            static_cast<uint16_t>(image.windows[which.windowIndex].y * kWindowUnit));
    const CalibrationPages pages = device.calibrationPages.get();
    const auto& side = which.rear ? pages.rear : pages.front;
    for (size_t table = 0; table < side.size(); ++table)
        std::copy(side[table].begin(), side[table].end(), header.gain[table].begin());
    return header;
}

// In pieces; the reader rounds the last one up to whole blocks, which the room may not hold.
PublicCode ReadSamples(DOV_DEVICE& device, uint8_t selector, uint8_t id,
                       std::span<uint8_t> samples) {
    std::vector<uint8_t> spill;
    for (size_t done = 0; done < samples.size();) {
        const size_t wanted = std::min(kPiece, samples.size() - done);
        const size_t asked = (wanted + kPieceUnit - 1) / kPieceUnit * kPieceUnit;
        std::span<uint8_t> into = samples.subspan(done);
        // The rounded request would run past the end, so this piece goes through `spill`: of
        // 128100 bytes, the second piece wants 100 and asks for 512.
        if (into.size() < asked) {
            spill.assign(asked, 0);
            into = spill;
        }
        size_t received = 0;
        // Padding that fails to arrive is tolerated; a missing wanted byte is not.
        if (Failed(Dev_ReadDataPageV2(device, selector, id, into.first(asked), &received)) ||
            received < wanted)
            return DOV_ERR_IMAGE_READ;
        // Differing addresses mean that the piece is in `spill`; its wanted bytes are copied and
        // the padding is left behind.
        if (into.data() != samples.data() + done)
            std::copy_n(spill.begin(), wanted, samples.begin() + static_cast<ptrdiff_t>(done));
        done += wanted;
    }
    return DOV_ERR_OK;
}

PublicCode ReceiveImage(DOV_DEVICE& device, uint8_t selector, uint8_t id, const OlderImage& which,
                        uint8_t* buffer, std::optional<size_t> capacity, uint32_t& size) {
    DocumentBlock block;
    DOV_TRY(AwaitImage(device, id, block));
    // Held until the function returns, so the image register and the samples are read within the
    // same turn.
    std::optional<HostJobHold> turn;
    if (device.hostRecognition && !turn.emplace(device.hostJobs, kHostReadingWait))
        return DOV_ERR_IMAGE_NOT_READY;
    ImageBlock image;
    DOV_TRY(Reg_ReadImageV2(device, image));

    const int lines = block.lines.get();
    const int samples = block.samples.get();
    const Geometry geometry =
        which.window
            ? WindowGeometry(image.resolution, lines, samples, image.windows[which.windowIndex])
            : SideGeometry(image.resolution, lines, samples, which.rear);
    const size_t pixels = size_t(geometry.lines) * size_t(geometry.samples);
    if (pixels == 0)
        return DOV_ERR_IMAGE_EMPTY;
    // Packed colour brings half as many bytes as there are pixels: 1000 lines by 800 samples give
    // 400000 bytes.
    const bool halved = PacksColour(device) && image.mode == ImageMode::Colour && image.colour == 2;
    const size_t dataBytes =
        halved ? size_t(geometry.lines / 2) * size_t(geometry.samples) : pixels;

    // Sized by the pixels even when the data is halved, so that same example needs 800000 bytes
    // and the header.
    const size_t whole = sizeof(raw::DOV_QR_HEADER) + pixels;
    // Without a capacity, the caller vouches for a buffer of this full size.
    const size_t room = capacity.value_or(whole);
    if (room < whole)
        return DOV_ERR_PARAM_HANDOVER;
    const std::span<uint8_t> qr(buffer, whole);
    // Halved data stops midway through the pixels' space; clearing first makes the rest zero and
    // not the buffer's old content.
    std::fill(qr.begin(), qr.end(), uint8_t{0});
    raw::WriteHeader(qr.data(), MakeHeader(device, image, which, geometry, halved));
    DOV_TRY(ReadSamples(device, selector, id, qr.subspan(sizeof(raw::DOV_QR_HEADER), dataBytes)));
    size = static_cast<uint32_t>(whole);
    return DOV_ERR_OK;
}

} // namespace

// Translates the four image selectors to the reader's pages; a value outside the switch goes to
// the reader as it is.
DOV_STATUS Dev_ReadDataPageV2(DOV_DEVICE& device, uint8_t page, uint8_t ext,
                              std::span<uint8_t> buffer, size_t* received) {
    constexpr uint8_t kBadge = 64; // of no document
    Page wire{page};
    switch (page) {
    case DOV_SEL_FRONT: wire = Page::Front; break;
    case DOV_SEL_REAR: wire = Page::Rear; break;
    case DOV_SEL_WINDOW1: wire = Page::Window1; break;
    case DOV_SEL_WINDOW2: wire = Page::Window2; break;
    case kBadge: ext = 0; break;
    default: break;
    }
    return Usb_ReadData(device.link, wire, ext, buffer, received);
}

PublicCode Dev_ReceiveImageV2(DOV_DEVICE& device, uint8_t selector, uint8_t id, uint8_t* buffer,
                              std::optional<size_t> capacity, uint32_t& size) {
    const std::optional<OlderImage> which = ImageOf(selector);
    if (!which)
        return BadArgument(1);
    if (id == 0)
        return BadArgument(2);
    if (!buffer)
        return BadArgument(3);
    if (!device.older.get().imageModeSet)
        return DOV_ERR_IMAGE_FLAG;
    // Cleared after the argument checks, so a refused argument leaves the size alone and a later
    // failure leaves 0.
    size = 0;
    return ReceiveImage(device, selector, id, *which, buffer, capacity, size);
}

PublicCode Doc_ReceiveImageV2(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                              uint32_t* size) {
    DOV_TRY(RequirePointers(4, size));
    // Must be read before the call, which clears the same variable through its reference. A size
    // of 0 means that the caller states no capacity.
    const std::optional<size_t> capacity = *size != 0 ? std::optional<size_t>(*size) : std::nullopt;
    PublicCode result = DOV_ERR_OK;
    {
        // Held for the reception alone, and released before the document's record is looked up.
        const std::lock_guard lock(device.receptionLock);
        result = Dev_ReceiveImageV2(device, selector, id, static_cast<uint8_t*>(buffer), capacity,
                                    *size);
    }
    DocumentPtr record;
    // These failures are noted on the document, if quality is on and the document is listed; a
    // timeout is returned without a note.
    if (IsOneOf(result.value(), {DOV_ERR_IMAGE_READ, DOV_ERR_IMAGE_EMPTY, DOV_ERR_COMM}) &&
        Ext_QualityOn() && !Failed(Documents().find(id, record)))
        record->noteFault(FaultReason::ImageUnread);
    return result;
}

} // namespace dov::usb
