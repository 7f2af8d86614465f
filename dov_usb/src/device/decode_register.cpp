/*
 * Reads and writes the decode register of newer readers, and splits it when the host processes
 * images: the reader then gets the magnetic fields, while the caller's mode and optical fields
 * live in the register caches and are merged back on reading. The public functions go through this
 * one read and write pair and translate a font code on the way. Reg_SetDecodeV3 holds registerLock
 * while both lock it again, so that lock must be recursive.
 */
#include "device/decode_register.h"

#include "base/values.h"
#include "device/image_register.h"

namespace dov::usb {
namespace {

// One optical font code is 64 for callers and 70 on the wire.
constexpr uint8_t kMixedFontPublic = '@';
constexpr uint8_t kMixedFontWire = 'F';

uint8_t FontToWire(uint8_t font) {
    return font == kMixedFontPublic ? kMixedFontWire : font;
}

uint8_t FontFromWire(uint8_t font) {
    return font == kMixedFontWire ? kMixedFontPublic : font;
}

// These include CMC7, which only dov_img reads optically.
bool CanRead(const DOV_DEVICE& device, uint8_t font) {
    // Without host image processing, fonts 16 and 63 are refused.
    return device.config.hostImageProcessing || !IsOneOf(font, {16, 63});
}

// The fields that the host keeps. Reading and writing both use this list, so a field added here is
// withheld from the reader and restored from the cache.
void CopyHostBytes(const DecodeBlock& from, DecodeBlock& to) {
    to.mode = from.mode;
    to.opticalType = from.opticalType;
    to.opticalStart = from.opticalStart;
    to.opticalLength = from.opticalLength;
    to.opticalFromImage = from.opticalFromImage;
}

} // namespace

DOV_STATUS Reg_ReadDecodeV3(DOV_DEVICE& device, DecodeBlock& block) {
    const std::lock_guard lock(device.registerLock);
    DOV_TRY(Reg_Read(device, block));
    if (device.config.hostImageProcessing)
        CopyHostBytes(device.caches.get().decode, block);
    device.lastDecode.set(block);
    return DOV_ST_OK;
}

DOV_STATUS Reg_WriteDecodeV3(DOV_DEVICE& device, const DecodeBlock& block) {
    const std::lock_guard lock(device.registerLock);
    // Cleared before the write, so that a failed one leaves no outdated copy; the next good read
    // fills it again.
    device.lastDecode.set(std::nullopt);
    if (!device.config.hostImageProcessing)
        return Reg_Write(device, block);

    DecodeBlock magneticOnly = block;
    // The reader is sent mode 1 and zeros for the optical fields.
    CopyHostBytes({.mode = DecodeBlock::kBetterCodeline}, magneticOnly);
    DOV_TRY(Reg_Write(device, magneticOnly));
    device.caches.update([&](RegisterCaches& caches) { caches.decode = block; });
    if (!device.config.readsCodelineInInfrared())
        return DOV_ST_OK;

    // Whether the reader must take infrared images depends on the fonts just set.
    ImageBlock image;
    DOV_TRY(Reg_ReadImageV3(device, image));
    return Reg_WriteImage(device, image);
}

PublicCode Reg_SetDecodeV3(DOV_DEVICE& device, uint8_t mod, uint8_t micr, uint8_t ocr,
                           uint8_t /*brcd*/) {
    if (!CanRead(device, ocr))
        return BadArgument(3);
    // Held from read to write, so that no other holder of the lock can change the start and length
    // fields, which are written back as read.
    const std::lock_guard lock(device.registerLock);
    DecodeBlock block;
    DOV_TRY(Reg_ReadDecodeV3(device, block));
    block.mode = mod;
    block.magneticType = micr;
    block.opticalType = FontToWire(ocr);
    return Reg_WriteDecodeV3(device, block);
}

PublicCode Reg_GetDecodeV3(DOV_DEVICE& device, uint8_t* mod, uint8_t* micr, uint8_t* ocr,
                           uint8_t* /*brcd*/) {
    // The barcode pointer may be null, and nothing is stored if the read fails.
    DOV_TRY(RequirePointers(1, mod, micr, ocr));
    DecodeBlock block;
    DOV_TRY(Reg_ReadDecodeV3(device, block));
    *mod = block.mode;
    *micr = block.magneticType;
    *ocr = FontFromWire(block.opticalType);
    return DOV_ERR_OK;
}

PublicCode Reg_SetDecodeExV3(DOV_DEVICE& device, const DOV_REG_DECODE_EX* decode) {
    if (!decode || !CanRead(device, decode->otyp))
        return BadArgument(1);
    // Nothing is read first: fields not named here, the barcode included, go out as zero.
    return Reg_WriteDecodeV3(device, {.mode = decode->mod,
                                      .magneticType = decode->mtyp,
                                      .magneticStart = decode->mos,
                                      .magneticLength = decode->mlen,
                                      .opticalType = FontToWire(decode->otyp),
                                      .opticalStart = decode->oos,
                                      .opticalLength = decode->olen,
                                      .opticalFromImage = decode->oimg});
}

PublicCode Reg_GetDecodeExV3(DOV_DEVICE& device, DOV_REG_DECODE_EX* decode) {
    DOV_TRY(RequirePointers(1, decode));
    *decode = {};
    DecodeBlock block;
    DOV_TRY(Reg_ReadDecodeV3(device, block));
    *decode = Reg_DecodeRecord(block);
    // Reg_DecodeRecord copies the wire code, so 70 becomes 64 here.
    decode->otyp = FontFromWire(block.opticalType);
    decode->oimg = block.opticalFromImage;
    return DOV_ERR_OK;
}

DOV_REG_DECODE_EX Reg_DecodeRecord(const DecodeBlock& block) {
    return {.mod = block.mode,
            .mtyp = block.magneticType,
            .mos = block.magneticStart,
            .mlen = block.magneticLength,
            .otyp = block.opticalType,
            .oos = block.opticalStart,
            .olen = block.opticalLength};
}

} // namespace dov::usb
