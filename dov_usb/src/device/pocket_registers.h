// The pocket, stop-flag and sorter registers.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

#include <bitset>

namespace dov::usb {

// Each of the two pocket masks holds 30 pockets, pocket 1 or 31 in bit 0.
inline constexpr int kPocketsPerMask = 30;

// The pockets that stop the feed when they are full, pocket 1 first.
using PocketStops = std::bitset<kMaxPockets>;

// The two masks of DOV_GetSdhModeEx, each marked DOV_SDH_MASK_VALID, and back.
void Reg_StoreSdhMasks(const PocketStops& stops, uint32_t& pockets1To30, uint32_t& pockets31To60);
PocketStops Reg_StopsOfSdhMasks(uint32_t pockets1To30, uint32_t pockets31To60);

// Both generations: an older reader is given time after the write, and asked for two bytes.
PublicCode Reg_SetPocketV3(DOV_DEVICE& device, uint8_t pocket);
PublicCode Reg_GetPocketV3(DOV_DEVICE& device, uint8_t* pocket);
PublicCode Reg_SetDocPocketV3(DOV_DEVICE& device, uint8_t pocket, uint8_t id);
PublicCode Reg_GetDocPocketV3(DOV_DEVICE& device, uint8_t* pocket, uint8_t id);

PublicCode Reg_SetSdhModeV3(DOV_DEVICE& device, uint32_t mode);
PublicCode Reg_SetSdhModeExV3(DOV_DEVICE& device, uint32_t pockets1To30, uint32_t pockets31To60);
PublicCode Reg_GetSdhModeExV3(DOV_DEVICE& device, uint32_t* pockets1To30, uint32_t* pockets31To60);

PublicCode Reg_GetSorterV3(DOV_DEVICE& device, DOV_REG_SORTER* sorter);
PublicCode Reg_GetSorterEx(DOV_DEVICE& device, uint8_t view, DOV_REG_SORTER_EX* sorter);

} // namespace dov::usb
