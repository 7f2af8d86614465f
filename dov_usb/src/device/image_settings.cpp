// The image register as callers see it.
#include "device/image_register.h"

#include "base/values.h"
#include "device/compression.h"

#include <optional>

namespace dov::usb {
namespace {

// Stands in for the tail when a caller uses the shorter functions. Its ones match the defaults of
// the margin, mirror and rescale caches.
constexpr DOV_REG_IMAGE_EX kPlainTail = {.version = 1, .bf = 1, .cb = 1, .fs = 1, .r = 1};
// Callers give 6 for 300 dpi, which has a different wire value; 1 to 5 are the same on both sides.
constexpr uint8_t kPublic300Dpi = 6;
constexpr uint8_t kCropTurnBits = DOV_CROP_NEVER_TURN | DOV_CROP_ALWAYS_TURN;

// 4 is not accepted, nor is anything above 8.
bool IsMode(uint8_t mod) {
    return IsOneOf(mod, {0, 1, 2, 3, 5, 6, 7, 8});
}

// A signed level carried in an unsigned byte: 0 to 100 stand for themselves and 156 to 255 for
// -100 to -1. So 206 is -50, and 101 to 155 are refused.
bool IsTone(uint8_t value) {
    return value <= 100 || value >= 256 - 100;
}

// The checks come in this order, so that a caller with several bad values hears of the same one.
PublicCode CheckLevels(const DOV_REG_IMAGE& image) {
    if (image.qlty > 100)
        return BadArgument(7);
    if (!IsTone(image.brgt))
        return BadArgument(8);
    if (!IsTone(image.cntr))
        return BadArgument(9);
    return DOV_ERR_OK;
}

PublicCode CheckChoices(const DOV_REG_IMAGE& image, bool hostImageProcessing) {
    if (!IsMode(image.mod))
        return BadArgument(1);
    if (image.res < 1 || image.res > kPublic300Dpi)
        return BadArgument(2);
    if (!IsOneOf(image.gry, {1, 4, 8}))
        return BadArgument(3);
    if (image.clr < 1 || image.clr > 9)
        return BadArgument(4);
    // The two turn bits exclude each other, and either one needs host image processing, since it
    // is the host that turns the page.
    const uint8_t turn = image.crop & kCropTurnBits;
    if ((image.crop & kCropModeBits) == kCropModeBits || turn == kCropTurnBits ||
        (turn != 0 && !hostImageProcessing))
        return BadArgument(5);
    if (!IsOneOf(image.cmp, {0, 1, 3, DOV_CMP_HOST}))
        return BadArgument(6);
    return DOV_ERR_OK;
}

} // namespace

// Expects values that have passed the checks, since mode and resolution are converted without a
// test. The crop bits above the mode are dropped, because the host keeps those itself. A
// brightness byte of 206 goes out as -50.
ImageBlock Reg_ImageToWire(const DOV_REG_IMAGE& image, const DOV_REG_WINDOWS& windows, bool bf) {
    const bool readerCompresses = image.cmp != DOV_CMP_HOST;
    return {.mode = ImageMode{image.mod},
            .resolution = image.res == kPublic300Dpi ? Resolution::Dpi300 : Resolution{image.res},
            .greyDepth = image.gry,
            .colour = image.clr,
            .crop = static_cast<uint8_t>(image.crop & kCropModeBits),
            .compression = readerCompresses ? image.cmp : uint8_t{0},
            .quality = readerCompresses ? image.qlty : uint8_t{0},
            .brightness = static_cast<int8_t>(image.brgt),
            .contrast = static_cast<int8_t>(image.cntr),
            .windows = {{windows.x1, windows.y1, windows.w1, windows.h1},
                        {windows.x2, windows.y2, windows.w2, windows.h2}},
            .bf = bf};
}

namespace {

// None when the reader holds a value that has no public one.
std::optional<DOV_REG_IMAGE> FromWire(const ImageBlock& block) {
    const DOV_REG_IMAGE image = {
        .mod = Raw(block.mode),
        .res = block.resolution == Resolution::Dpi300 ? kPublic300Dpi : Raw(block.resolution),
        .gry = block.greyDepth,
        .clr = block.colour,
        .crop = static_cast<uint8_t>(block.crop & kCropModeBits),
        .cmp = block.compression,
        .qlty = block.quality,
        .brgt = static_cast<uint8_t>(block.brightness),
        .cntr = static_cast<uint8_t>(block.contrast)};
    // These two raw values would pass the checks but mislead the caller: a raw resolution of 6
    // would look like the public 300 dpi, and a raw DOV_CMP_HOST like compression on the host. The
    // rest goes through the setter's own checks, so that whatever a get returns can be set again.
    // Passing false is enough, as the turn bits were masked off above.
    if (Raw(block.resolution) == kPublic300Dpi || block.compression == DOV_CMP_HOST ||
        Failed(CheckLevels(image)) || Failed(CheckChoices(image, false)))
        return std::nullopt;
    return image;
}

// CheckChoices has already refused both bits together, so the order of the two tests decides
// nothing for a checked value.
HostTurn TurnOf(uint8_t crop) {
    if ((crop & DOV_CROP_NEVER_TURN) != 0)
        return HostTurn::Never;
    return (crop & DOV_CROP_ALWAYS_TURN) != 0 ? HostTurn::Always : HostTurn::Automatic;
}

// The way back from TurnOf, with the host's crop flag added; an automatic turn sets no bit.
uint8_t HostCropBits(const RegisterCaches& caches) {
    return (caches.turn == HostTurn::Never ? DOV_CROP_NEVER_TURN : 0) |
           (caches.turn == HostTurn::Always ? DOV_CROP_ALWAYS_TURN : 0) |
           (caches.cropOnHost ? DOV_CROP_ON_HOST : 0);
}

} // namespace

PublicCode Reg_SetImageEx(DOV_DEVICE& device, const DOV_REG_IMAGE& image,
                          const DOV_REG_WINDOWS* windows, const DOV_REG_IMAGE_EX* tail) {
    // Levels come before pointers, version and choices: quality 101 together with mode 4 is
    // reported as argument 7, not 1.
    DOV_TRY(CheckLevels(image));
    DOV_TRY(RequirePointers(10, windows, tail));
    if (tail->version != 1)
        return BadArgument(11);
    const bool hostImageProcessing = device.config.hostImageProcessing;
    DOV_TRY(CheckChoices(image, hostImageProcessing));

    // Held over all the steps below, so that two callers cannot leave the register of one beside
    // the caches of the other. Reg_WriteImage takes the same lock again, which works because it is
    // recursive.
    const std::lock_guard lock(device.registerLock);
    const Compression compression = Compression::Of(image.cmp, image.qlty);
    DOV_TRY(Reg_SetHostCompression(device, compression));
    DOV_TRY(Reg_WriteImage(device, Reg_ImageToWire(image, *windows, tail->bf != 0)));
    // These settings are for the host alone, and are cached only once the reader has accepted the
    // block.
    device.caches.update([&](RegisterCaches& caches) {
        caches.turn = TurnOf(image.crop);
        // Without host image processing DOV_CROP_ON_HOST is not an error; it is simply left out.
        caches.cropOnHost = hostImageProcessing && (image.crop & DOV_CROP_ON_HOST) != 0;
        caches.clearMargins = tail->cb;
        caches.mirrorRear = tail->fs;
        caches.rescale = tail->r;
    });
    return DOV_ERR_OK;
}

PublicCode Reg_GetImageEx(DOV_DEVICE& device, const ImageOutputs& out, DOV_REG_WINDOWS* windows,
                          DOV_REG_IMAGE_EX* tail) {
    DOV_TRY(RequirePointers(1, out.mod, out.res, out.gry, out.clr, out.crop, out.cmp, out.qlty,
                            out.brgt, out.cntr, windows, tail));
    // The version is an input even in a get: the caller must set it to 1 beforehand.
    if (tail->version != 1)
        return BadArgument(11);

    ImageBlock block;
    DOV_TRY(Reg_ReadImageV3(device, block));
    // Converted before any output is stored, so that a value without a public counterpart fails
    // the call and leaves the caller's variables untouched.
    const std::optional<DOV_REG_IMAGE> image = FromWire(block);
    if (!image)
        return DOV_ST_BAD_VALUE;
    Compression compression;
    DOV_TRY(Reg_GetHostCompression(device, compression));
    const RegisterCaches caches = device.caches.get();

    *out.mod = image->mod;
    *out.res = image->res;
    *out.gry = image->gry;
    *out.clr = image->clr;
    *out.crop = image->crop | HostCropBits(caches);
    *out.cmp = compression.onHost ? uint8_t{DOV_CMP_HOST} : image->cmp;
    *out.qlty = compression.onHost ? compression.quality : image->qlty;
    *out.brgt = image->brgt;
    *out.cntr = image->cntr;
    const auto& [first, second] = block.windows;
    *windows = {first.x, first.y, first.w, first.h, second.x, second.y, second.w, second.h};
    *tail = {.version = 1,
             .bf = block.bf & 1U,
             .cb = caches.clearMargins,
             .fs = caches.mirrorRear,
             .r = caches.rescale};
    return DOV_ERR_OK;
}

PublicCode Reg_SetImageV3(DOV_DEVICE& device, const DOV_REG_IMAGE& image,
                          const DOV_REG_WINDOWS* windows) {
    // Since the plain tail is applied in full, this call also sets the margin, mirror and rescale
    // settings back to 1, whatever Reg_SetImageEx had stored.
    return Reg_SetImageEx(device, image, windows, &kPlainTail);
}

PublicCode Reg_GetImageV3(DOV_DEVICE& device, const ImageOutputs& out, DOV_REG_WINDOWS* windows) {
    // Receives the values that this caller has no place for. It starts as a copy of the plain tail
    // because Reg_GetImageEx insists on version 1.
    DOV_REG_IMAGE_EX tail = kPlainTail;
    return Reg_GetImageEx(device, out, windows, &tail);
}

} // namespace dov::usb
