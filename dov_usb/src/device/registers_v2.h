// The older generation's register workers. They speak the newer generation's blocks, keep their
// few settings in DOV_DEVICE::older, give an older reader time after each write, and return
// public codes: 0, 200 for a failed exchange, or the codes named here.
#pragma once

#include "device/general_registers.h"
#include "device/image_register.h"
#include "device/status_registers.h"

namespace dov::usb {

PublicCode Reg_SetGeneralV2(DOV_DEVICE& device, const DOV_REG_GENERAL& general);
PublicCode Reg_GetGeneralV2(DOV_DEVICE& device, const GeneralOutputs& out);
PublicCode Reg_Set2ThicknessV2(DOV_DEVICE& device, uint8_t value);
PublicCode Reg_Get2ThicknessV2(DOV_DEVICE& device, uint8_t* value);

// Loads the calibration pages of the new image mode.
PublicCode Reg_SetImageV2(DOV_DEVICE& device, const DOV_REG_IMAGE& image,
                          const DOV_REG_WINDOWS* windows);
// The reader's bytes as they stand; notes whether an image mode is set.
DOV_STATUS Reg_ReadImageV2(DOV_DEVICE& device, ImageBlock& block);
PublicCode Reg_GetImageV2(DOV_DEVICE& device, const ImageOutputs& out, DOV_REG_WINDOWS* windows);

// The older reader's magnetic types run from 0 to this.
inline constexpr uint8_t kLastMagneticTypeV2 = 3;

DOV_STATUS Reg_ReadDecodeV2(DOV_DEVICE& device, DecodeBlock& block);
DOV_STATUS Reg_WriteDecodeV2(DOV_DEVICE& device, const DecodeBlock& block);
PublicCode Reg_SetDecodeV2(DOV_DEVICE& device, uint8_t mod, uint8_t micr, uint8_t ocr,
                           uint8_t brcd);
PublicCode Reg_GetDecodeV2(DOV_DEVICE& device, uint8_t* mod, uint8_t* micr, uint8_t* ocr,
                           uint8_t* brcd);
PublicCode Reg_SetDecodeExV2(DOV_DEVICE& device, const DOV_REG_DECODE_EX* decode);
PublicCode Reg_GetDecodeExV2(DOV_DEVICE& device, DOV_REG_DECODE_EX* decode);

// The host keeps the pockets' stops, and checks them before each feed.
PublicCode Reg_SetSdhModeV2(DOV_DEVICE& device, uint32_t mode);
PublicCode Reg_SetSdhPocketsV2(DOV_DEVICE& device, uint32_t pockets1To30, uint32_t pockets31To60);
PublicCode Reg_GetSdhModeExV2(DOV_DEVICE& device, uint32_t* pockets1To30, uint32_t* pockets31To60);
bool Dev_PocketStopsV2(const DOV_DEVICE& device, int pocket);

PublicCode Reg_GetSorterV2(DOV_DEVICE& device, DOV_REG_SORTER* sorter);

PublicCode Reg_GetHwConfigV2(DOV_DEVICE& device, const HwConfigOutputs& out);
PublicCode Reg_GetHwConfigExV2(DOV_DEVICE& device, DOV_REG_HWCONFIG_EX* config);

// The reader status as an older reader means it: path bit 1 is a second path sensor that only the
// DOV7200, DOV7205 and DOV7210 have, and is cleared on every other model.
PublicCode Reg_ReadReaderV2(DOV_DEVICE& device, ReaderStatus& status);
PublicCode Reg_GetReaderV2(DOV_DEVICE& device, const ReaderOutputs& out);
// Once more after a second when the exchange fails.
PublicCode Reg_GetReaderRetryV2(DOV_DEVICE& device, const ReaderOutputs& out);

} // namespace dov::usb
