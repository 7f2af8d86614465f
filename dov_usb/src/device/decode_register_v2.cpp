// The older generation's decode register: the reader's bytes as they stand, with its barcode byte.
#include "base/values.h"
#include "device/decode_register.h"
#include "device/registers_v2.h"

namespace dov::usb {
namespace {

// Mode must be 1 or 2 and the barcode 0 or 1; the optical font goes unchecked.
bool IsDecodeSetting(uint8_t mode, uint8_t magneticType, uint8_t barcode) {
    return IsOneOf(mode, {DecodeBlock::kBetterCodeline, DecodeBlock::kBothCodelines}) &&
           magneticType <= kLastMagneticTypeV2 && barcode <= 1;
}

// Changes what `change` changes, and keeps the rest of what the reader holds.
template <class Change>
PublicCode Update(DOV_DEVICE& device, uint8_t mod, uint8_t micr, uint8_t brcd, Change change) {
    if (!IsDecodeSetting(mod, micr, brcd))
        return BadArgument(1);
    // Keeps the read and the write together, so that a change by another holder of the lock cannot
    // fall between them and be overwritten.
    const std::lock_guard lock(device.registerLock);
    DecodeBlock block;
    DOV_TRY(Reg_ReadDecodeV2(device, block));
    // Reached only after a good read, so the bytes that `change` leaves alone are the reader's
    // own.
    change(block);
    return Reg_WriteDecodeV2(device, block);
}

} // namespace

// Unlike its V3 counterpart, this merges in nothing from the host's caches.
DOV_STATUS Reg_ReadDecodeV2(DOV_DEVICE& device, DecodeBlock& block) {
    return Reg_Read(device, block);
}

DOV_STATUS Reg_WriteDecodeV2(DOV_DEVICE& device, const DecodeBlock& block) {
    return Reg_WriteAndSettle(device, block);
}

PublicCode Reg_SetDecodeV2(DOV_DEVICE& device, uint8_t mod, uint8_t micr, uint8_t ocr,
                           uint8_t brcd) {
    // The start and length fields stay as the reader has them. The lambda may capture by reference
    // because Update runs it before returning.
    return Update(device, mod, micr, brcd, [&](DecodeBlock& block) {
        block.mode = mod;
        block.magneticType = micr;
        block.opticalType = ocr;
        block.barcode = brcd;
    });
}

PublicCode Reg_GetDecodeV2(DOV_DEVICE& device, uint8_t* mod, uint8_t* micr, uint8_t* ocr,
                           uint8_t* brcd) {
    // The barcode pointer is required here, where V3 ignores it.
    DOV_TRY(RequirePointers(1, mod, micr, ocr, brcd));
    DecodeBlock block;
    DOV_TRY(Reg_ReadDecodeV2(device, block));
    *mod = block.mode;
    *micr = block.magneticType;
    *ocr = block.opticalType;
    *brcd = block.barcode;
    return DOV_ERR_OK;
}

PublicCode Reg_SetDecodeExV2(DOV_DEVICE& device, const DOV_REG_DECODE_EX* decode) {
    DOV_TRY(RequirePointers(1, decode));
    const DOV_REG_DECODE_EX& wanted = *decode;
    // `oimg` is not passed on; the reader's own byte for it is written back as read.
    return Update(device, wanted.mod, wanted.mtyp, wanted.brcd, [&](DecodeBlock& block) {
        block.mode = wanted.mod;
        block.magneticType = wanted.mtyp;
        block.magneticStart = wanted.mos;
        block.magneticLength = wanted.mlen;
        block.opticalType = wanted.otyp;
        block.opticalStart = wanted.oos;
        block.opticalLength = wanted.olen;
        block.barcode = wanted.brcd;
    });
}

PublicCode Reg_GetDecodeExV2(DOV_DEVICE& device, DOV_REG_DECODE_EX* decode) {
    DOV_TRY(RequirePointers(1, decode));
    *decode = {};
    DecodeBlock block;
    DOV_TRY(Reg_ReadDecodeV2(device, block));
    *decode = Reg_DecodeRecord(block);
    // Reg_DecodeRecord leaves this field zero. `oimg` stays zero, and the font stays as the reader
    // codes it.
    decode->brcd = block.barcode;
    return DOV_ERR_OK;
}

} // namespace dov::usb
