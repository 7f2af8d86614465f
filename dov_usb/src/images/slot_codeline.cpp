#include "images/di_start.h"
#include "images/slot_steps.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr double kZoneSideMm = 2;
constexpr double kZoneBottomMm = 3;
constexpr double kZoneHeightMm = 13.256;

struct FontMasks {
    uint8_t fontCode;
    std::array<uint32_t, 3> byEngine;
};

constexpr FontMasks kFontMasks[] = {
    {1, {1, 0, 1}}, {2, {2, 0, 2}},    {4, {4, 0, 4}},    {6, {6, 0, 6}},
    {8, {8, 0, 8}}, {15, {15, 0, 13}}, {16, {0, 16, 16}}, {63, {15, 16, 29}},
};

// By the decode register's magnetic type.
constexpr uint32_t kMagneticFonts[] = {0, DI_FONT_CMC7, DI_FONT_E13B, DI_FONT_CMC7 | DI_FONT_E13B};

std::array<uint32_t, 3> MasksFor(const DOV_MACHINE_CONFIG& config, const DecodeBlock& decode,
                                 bool isPage) {
    std::array<uint32_t, 3> masks{};
    for (const FontMasks& row : kFontMasks) {
        if (row.fontCode == decode.opticalFonts())
            masks = row.byEngine;
    }
    // On a page the line passes beside the magnetic head, so engine C reads it in the head's place.
    if (config.magneticEmulation && isPage)
        masks[2] |= kMagneticFonts[decode.magneticFonts()];
    return masks;
}

int32_t Length(double mm, double dpi) {
    return static_cast<int32_t>(mm * dpi / kMmPerInch);
}

// The zone of a line that runs along x, over an edge of `edge` pixels.
DI_FRAME ZoneAlong(const DecodeBlock& decode, int32_t edge, double alongDpi, double acrossDpi) {
    return {.x = PixelsOf(decode.opticalStart != 0 ? decode.opticalStart : kZoneSideMm, alongDpi),
            .y = PixelsOf(kZoneBottomMm, acrossDpi),
            .width = decode.opticalLength != 0
                         ? Length(decode.opticalLength, alongDpi)
                         : std::max(edge - Length(2 * kZoneSideMm, alongDpi), 0),
            .height = Length(kZoneHeightMm, acrossDpi)};
}

// The image has not been turned yet. Either quarter turn brings its right edge to the bottom (a
// mirrored side is mirrored back first), so the line of a document that will be turned runs along
// that edge, and upwards in a side that is turned clockwise.
void PlaceZone(int32_t rotation, const DecodeBlock& decode, const DI_IMAGE_INFO& info,
               DI_OCR_PARAMS& params) {
    if (rotation == 0) {
        params.corner = DI_CORNER_BOTTOM_LEFT;
        params.orientation = DI_ORIENTATION_SENSOR_ACROSS;
        params.frame = ZoneAlong(decode, info.width, info.xDpi, info.yDpi);
        return;
    }
    const DI_FRAME zone = ZoneAlong(decode, info.height, info.yDpi, info.xDpi);
    params.corner = DI_CORNER_BOTTOM_RIGHT;
    params.orientation = rotation > 0 ? DI_ORIENTATION_BOTTOM_TO_TOP : DI_ORIENTATION_SENSOR_DOWN;
    params.frame = {.x = zone.y, .y = zone.x, .width = zone.height, .height = zone.width};
}

} // namespace

DOV_STATUS Di_ReadSlotCodeline(const DOV_DEVICE& device, SlotImage& slot,
                               const DecodeBlock& decode) {
    DI_IMAGE_INFO info;
    DOV_TRY(slot.image.getInfo(DI_ITEM_SIZE | DI_ITEM_RESOLUTION, info));
    const bool isPage = slot.rotation == 0 && info.height * kMmPerInch / info.yDpi > kChequeLimitMm;
    const std::array<uint32_t, 3> masks = MasksFor(device.config, decode, isPage);

    for (const uint32_t engine : Di_EnabledEngines(device.config)) {
        DI_OCR_PARAMS params{
            .engine = engine, .noCrop = !slot.cropped(), .fonts = masks[engine - DI_OCR_ENGINE_A]};
        if (params.fonts == 0)
            continue;
        PlaceZone(slot.rotation, decode, info, params);
        DI_READ_RESULT result;
        DOV_TRY(slot.image.readOcr(params, result));
        slot.codelines[engine - DI_OCR_ENGINE_A] = result.text;
    }
    return DOV_ST_OK;
}

} // namespace dov::usb
