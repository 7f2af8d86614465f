// The older generation's image register: raw wire values both ways, and the calibration pages of
// each new image mode.
#include "base/values.h"
#include "device/calibration.h"
#include "device/compression.h"
#include "device/registers_v2.h"

namespace dov::usb {
namespace {

constexpr uint8_t kColourUnit = 14; // the only front unit that takes colour
constexpr uint8_t kLastResolution = 5;
constexpr uint8_t kOlderStripSource = 6; // byte 3 as the older reader wants it

// Reports the first bad value by its place in the argument list, from 1 for the mode to 10 for the
// windows. The caller relies on the last check before it dereferences `windows`.
PublicCode Check(const DOV_DEVICE& device, const DOV_REG_IMAGE& image,
                 const DOV_REG_WINDOWS* windows) {
    if (image.mod == Raw(ImageMode::Colour) && device.hardware.frontUnit != kColourUnit)
        return BadArgument(1);
    if (image.res < 1 || image.res > kLastResolution)
        return BadArgument(2);
    if (!IsOneOf(image.gry, {1, 4, 8}))
        return BadArgument(3);
    if (image.clr < 1 || image.clr > 9)
        return BadArgument(4);
    // Only the two low bits are compared: 3 and 7 are refused, while 4 counts as crop mode 0.
    if ((image.crop & kCropModeBits) == kCropModeBits)
        return BadArgument(5);
    if (!IsOneOf(image.cmp, {0, 1, 3, DOV_CMP_HOST}))
        return BadArgument(6);
    if (image.qlty > 100)
        return BadArgument(7);
    // Brightness and contrast run from 0 to 100 here; the negative values that the newer
    // generation takes are refused.
    if (image.brgt > 100)
        return BadArgument(8);
    if (image.cntr > 100)
        return BadArgument(9);
    return RequirePointers(10, windows);
}

// Without an image mode the reader takes no images, and the grey pages stand in.
PublicCode LoadPages(DOV_DEVICE& device, ImageMode mode) {
    if (mode != ImageMode::Off)
        return Cal_LoadCoefficientsV2(device, mode);
    const PublicCode result = Cal_LoadCoefficientsV2(device, ImageMode::Grey);
    // Cleared after the load and whatever its result, so that the state says no image mode is set
    // even though grey pages were loaded.
    device.older.update([](OlderState& state) { state.imageModeSet = false; });
    return result;
}

} // namespace

PublicCode Reg_SetImageV2(DOV_DEVICE& device, const DOV_REG_IMAGE& image,
                          const DOV_REG_WINDOWS* windows) {
    DOV_TRY(Check(device, image, windows));
    // Taken once the arguments have passed, and held until the pages are loaded, so that
    // compression, register and pages all belong to the same call.
    const std::lock_guard lock(device.registerLock);
    DOV_TRY(Reg_SetHostCompression(device, Compression::Of(image.cmp, image.qlty)));
    DecodeBlock decode;
    DOV_TRY(Reg_ReadDecodeV2(device, decode));
    ImageBlock block = Reg_ImageToWire(image, *windows, false);
    // Reg_ImageToWire does not set the strip source, so it has to be filled in before the write.
    block.stripSource = kOlderStripSource;
    DOV_TRY(Reg_WriteAndSettle(device, block));
    // The pages depend on the mode, so they follow the register write and its settling pause. If
    // loading fails, the call fails although the reader already has the new image settings.
    return LoadPages(device, ImageMode{image.mod});
}

// Every successful read also refreshes the host's note of whether an image mode is set, so callers
// should expect this read to change state.
DOV_STATUS Reg_ReadImageV2(DOV_DEVICE& device, ImageBlock& block) {
    DOV_TRY(Reg_Read(device, block));
    device.older.update(
        [&](OlderState& state) { state.imageModeSet = block.mode != ImageMode::Off; });
    return DOV_ST_OK;
}

PublicCode Reg_GetImageV2(DOV_DEVICE& device, const ImageOutputs& out, DOV_REG_WINDOWS* windows) {
    DOV_TRY(RequirePointers(1, out.mod, out.res, out.gry, out.clr, out.crop, out.cmp, out.qlty,
                            out.brgt, out.cntr, windows));
    ImageBlock block;
    DOV_TRY(Reg_ReadImageV2(device, block));
    // With compression on the host, the reader's own compression and quality bytes were written as
    // 0, so both outputs come from the host's settings instead. The outputs are filled only after
    // both reads have succeeded.
    Compression compression;
    DOV_TRY(Reg_GetHostCompression(device, compression));

    *out.mod = Raw(block.mode);
    *out.res = Raw(block.resolution);
    *out.gry = block.greyDepth;
    *out.clr = block.colour;
    *out.crop = block.crop;
    *out.cmp = compression.onHost ? uint8_t{DOV_CMP_HOST} : block.compression;
    *out.qlty = compression.onHost ? compression.quality : block.quality;
    *out.brgt = static_cast<uint8_t>(block.brightness);
    *out.cntr = static_cast<uint8_t>(block.contrast);
    const auto& [first, second] = block.windows;
    *windows = {first.x, first.y, first.w, first.h, second.x, second.y, second.w, second.h};
    return DOV_ERR_OK;
}

} // namespace dov::usb
