#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

// The decode register as the caller set it: the reader's bytes, with those that the host keeps.
DOV_STATUS Reg_ReadDecodeV3(DOV_DEVICE& device, DecodeBlock& block);
DOV_STATUS Reg_WriteDecodeV3(DOV_DEVICE& device, const DecodeBlock& block);

// The magnetic and optical settings as the reader holds them; no barcode, no reading from images.
DOV_REG_DECODE_EX Reg_DecodeRecord(const DecodeBlock& block);

PublicCode Reg_SetDecodeV3(DOV_DEVICE& device, uint8_t mod, uint8_t micr, uint8_t ocr,
                           uint8_t brcd);
PublicCode Reg_GetDecodeV3(DOV_DEVICE& device, uint8_t* mod, uint8_t* micr, uint8_t* ocr,
                           uint8_t* brcd);
PublicCode Reg_SetDecodeExV3(DOV_DEVICE& device, const DOV_REG_DECODE_EX* decode);
PublicCode Reg_GetDecodeExV3(DOV_DEVICE& device, DOV_REG_DECODE_EX* decode);

} // namespace dov::usb
