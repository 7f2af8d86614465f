#include "base/image_quality.h"
#include "images/image_object.h"
#include "images/sensor.h"
#include "images/slot_steps.h"

#include <algorithm>
#include <vector>

namespace dov::usb {
namespace {

constexpr uint32_t kRecognitionDpi = 200;

// Whether the side lies mirrored in the scan, as a rear side does.
DOV_STATUS IsMirrored(const SlotImage& slot, bool& mirrored) {
    const uint8_t setting =
        Orientation::FromNibble(slot.scan.block.orientation(IsRear(slot.kind))).a;
    mirrored = setting == 2;
    return setting == 1 || mirrored ? DOV_ST_OK : DOV_ST_BAD_VALUE;
}

DOV_STATUS ClearAndCrop(const DOV_DEVICE& device, const SlotImage& slot) {
    DI_PROCESS_PARAMS params{.crop = slot.cropped() ? DI_CROP_BORDER : DI_CROP_NONE};
    if (slot.settings.clearMargins != 0) {
        DI_IMAGE_INFO info;
        DOV_TRY(slot.image.getInfo(DI_ITEM_SIZE, info));
        const Margins margins = Img_Margins(device, slot.scan.info);
        params.margins = {std::min(static_cast<int32_t>(margins.left), info.width), 0,
                          std::max(info.width - static_cast<int32_t>(margins.right), 0),
                          info.height};
    }
    return slot.image.process(params);
}

DOV_STATUS Straighten(const SlotImage& slot) {
    DI_IMAGE_INFO info;
    DOV_TRY(slot.image.getInfo(DI_ITEM_RESOLUTION | DI_ITEM_SKEW, info));
    if (info.skew == 0)
        return DOV_ST_OK;

    // The image is resampled anyway, so it sheds what neither the codeline nor the caller needs.
    const uint32_t needed = std::max(slot.targetDpi, kRecognitionDpi);
    const auto reduction = [&](double dpi) {
        return slot.settings.rescale != 0 && dpi > needed ? ScalePercent(dpi, needed) : 0;
    };
    return slot.image.process({.crop = slot.cropped() ? DI_CROP_AFTER_DESKEW : DI_CROP_NONE,
                               .xScale = reduction(info.xDpi),
                               .yScale = reduction(info.yDpi),
                               .deskew = 1,
                               .deskewParameter = DI_DESKEW_PARAMETER});
}

// A cheque that stands on end, or a page that lies on its side.
bool LiesTurned(const DI_IMAGE_INFO& info) {
    const double width = info.width * kMmPerInch / info.xDpi;
    const double height = info.height * kMmPerInch / info.yDpi;
    return (height > width && width < kChequeLimitMm) ||
           (width > height && height > kChequeLimitMm);
}

DOV_STATUS DecideRotation(SlotImage& slot) {
    DI_IMAGE_INFO info;
    DOV_TRY(slot.image.getInfo(DI_ITEM_SIZE | DI_ITEM_RESOLUTION, info));
    const HostTurn mode = slot.settings.turn;
    if (mode == HostTurn::Always ||
        (mode == HostTurn::Automatic && !slot.upright() && LiesTurned(info))) {
        bool mirrored = false;
        DOV_TRY(IsMirrored(slot, mirrored));
        slot.rotation = mirrored ? -90 : 90;
    }
    return DOV_ST_OK;
}

// dov_img has its rows from the bottom and blue first; the quality library wants both reversed.
void Di_RmsCheckImage(const SlotImage& slot) {
    DI_IMAGE_INFO info;
    if (Failed(slot.image.getInfo(DI_ITEM_SIZE | DI_ITEM_DEPTH | DI_ITEM_LAYOUT, info)))
        return;
    const size_t channels = info.bits / 8;
    const size_t rowBytes = static_cast<size_t>(info.width) * channels;
    const auto rows = static_cast<size_t>(info.height);

    std::vector<uint8_t> block(sizeof(GRLIB_IQA_BUFFER) + rowBytes * rows);
    auto* head = new (block.data())
        GRLIB_IQA_BUFFER{info.width, info.height, static_cast<uint16_t>(info.bits)};
    uint8_t* out = block.data() + sizeof(GRLIB_IQA_BUFFER);
    for (size_t y = rows; y-- > 0;) {
        const uint8_t* row = info.pixels + y * info.bytesPerRow;
        for (size_t at = 0; at < rowBytes; at += channels)
            out = std::reverse_copy(row + at, row + at + channels, out);
    }
    const bool rear = IsRear(slot.kind);
    Ext_RmsIqaMem(rear ? nullptr : head, rear ? head : nullptr);
}

} // namespace

DOV_STATUS Di_ProcessSlotImage(const DOV_DEVICE& device, SlotImage& slot) {
    DOV_TRY(ClearAndCrop(device, slot));
    if (slot.settings.cropOnHost || device.config.deskew)
        DOV_TRY(Straighten(slot));
    return DecideRotation(slot);
}

DOV_STATUS Di_CheckSlotQuality(SlotImage& slot) {
    DI_IMAGE_INFO info;
    DOV_TRY(slot.image.getInfo(DI_ITEM_RESOLUTION, info));
    DI_PROCESS_PARAMS params{.rotation = slot.rotation,
                             .brightness = slot.scan.info.brightness,
                             .contrast = slot.scan.info.contrast};
    if (slot.settings.rescale != 0) {
        params.xScale = ScalePercent(info.xDpi, slot.targetDpi);
        params.yScale = ScalePercent(info.yDpi, slot.targetDpi);
    }
    if (slot.settings.mirrorRear != 0) {
        bool mirrored = false;
        DOV_TRY(IsMirrored(slot, mirrored));
        params.flips = mirrored ? DI_FLIP_HORIZONTAL : DI_FLIP_NONE;
    }
    DOV_TRY(slot.image.process(params));
    if (Ext_QualityOn())
        Di_RmsCheckImage(slot);
    return DOV_ST_OK;
}

} // namespace dov::usb
