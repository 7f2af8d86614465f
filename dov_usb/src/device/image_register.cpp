// The image register on its way to and from the reader; image_settings.cpp is the callers' side.
#include "device/image_register.h"

#include "base/values.h"
#include "device/decode_register.h"

namespace dov::usb {
namespace {

constexpr uint8_t kStripByDefault = 0; // values of ImageBlock::stripSource
constexpr uint8_t kStripInInfrared = 2;

// True only if the host recognises the codeline, a font is set that is read optically, and the
// strip is to come from infrared. Magnetic fonts count only under magnetic emulation. Strip source
// 2 asks for infrared outright, 0 leaves it to the machine's configuration, and any other value
// rules it out.
bool WantsInfraredCodeline(const DOV_DEVICE& device, const ImageBlock& image,
                           const DecodeBlock& decode) {
    const DOV_MACHINE_CONFIG& config = device.config;
    const bool readsOptically =
        decode.opticalFonts() != 0 || (config.magneticEmulation && decode.magneticFonts() != 0);
    const bool inInfrared = image.stripSource == kStripInInfrared ||
                            (image.stripSource == kStripByDefault && config.infraredRecognition);
    return device.hostRecognition && readsOptically && inInfrared;
}

// Backgrounds and signatures vanish in infrared, so the codeline is read there when it can be.
DOV_STATUS AddInfraredForCodeline(DOV_DEVICE& device, ImageBlock& image) {
    DecodeBlock decode;
    DOV_TRY(Reg_ReadDecodeV3(device, decode));
    // Grey becomes IrGrey and Colour becomes IrColour; the other known modes stay as they are. An
    // unknown mode fails here, before anything is written.
    switch (image.mode) {
    case ImageMode::Grey:
    case ImageMode::Colour:
        if (WantsInfraredCodeline(device, image, decode))
            image.mode = image.mode == ImageMode::Grey ? ImageMode::IrGrey : ImageMode::IrColour;
        return DOV_ST_OK;
    case ImageMode::Off:
    case ImageMode::SecondGrey:
    case ImageMode::IrGrey:
    case ImageMode::IrColour: return DOV_ST_OK;
    default: return DOV_ST_BAD_VALUE;
    }
}

} // namespace

// Undoes the substitutions of Reg_WriteImage. If a caller asked for 100 dpi in grey, the reader
// may hold 200 dpi in infrared grey, and the cached values put 100 dpi and grey back. The lock
// keeps the block and the caches from belonging to different writes.
DOV_STATUS Reg_ReadImageV3(DOV_DEVICE& device, ImageBlock& block) {
    const std::lock_guard lock(device.registerLock);
    DOV_TRY(Reg_Read(device, block));
    const RegisterCaches caches = device.caches.get();
    if (device.config.hostImageProcessing)
        block.resolution = caches.resolution;
    if (device.config.readsCodelineInInfrared())
        block.mode = caches.imageMode;
    return DOV_ST_OK;
}

DOV_STATUS Reg_WriteImage(DOV_DEVICE& device, ImageBlock block) {
    const std::lock_guard lock(device.registerLock);
    if (!device.config.hostImageProcessing)
        return Reg_Write(device, block);

    // Kept because `block` is altered below. For a request of 100 dpi the reader is sent 200,
    // while the cache records 100.
    const ImageBlock asked = block;
    if (!IsOneOf(block.resolution, {Resolution::Dpi100, Resolution::Dpi200, Resolution::Dpi300}))
        return DOV_ST_BAD_VALUE;
    // The host needs 200 dpi to work on, and scales down last.
    if (block.resolution == Resolution::Dpi100)
        block.resolution = Resolution::Dpi200;
    if (device.config.readsCodelineInInfrared())
        DOV_TRY(AddInfraredForCodeline(device, block));

    DOV_TRY(Reg_Write(device, block));
    // Only after a successful write, so that the caches describe the block that the reader holds.
    device.caches.update([&](RegisterCaches& caches) {
        caches.resolution = asked.resolution;
        caches.imageMode = asked.mode;
    });
    return DOV_ST_OK;
}

DOV_STATUS Reg_InitCaches(DOV_DEVICE& device) {
    if (!device.config.hostImageProcessing)
        return DOV_ST_OK;
    DecodeBlock decode;
    DOV_TRY(Reg_Read(device, decode));
    decode.opticalFromImage = 0;
    // This replaces all the caches, with every setting but the decode block back at its default.
    // It must therefore come before Reg_WriteImage, which fills in the resolution and the image
    // mode.
    device.caches.set({.decode = decode});

    ImageBlock image;
    DOV_TRY(Reg_Read(device, image));
    // Writing back what was just read applies the host's substitutions to it: a reader found at
    // 100 dpi is moved to 200, with 100 in the cache.
    return Reg_WriteImage(device, image);
}

} // namespace dov::usb
