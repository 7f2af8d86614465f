// The general, feeder and scan-unit registers of the newer generation.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

template <class Byte>
struct GeneralArguments {
    Byte en, wmod, dbfd, self, bdg, spkr;
};
using DOV_REG_GENERAL = GeneralArguments<uint8_t>;
using GeneralOutputs = GeneralArguments<uint8_t*>;

// The checks that both generations make.
PublicCode Reg_CheckGeneral(const DOV_REG_GENERAL& general);

PublicCode Reg_SetGeneralV3(DOV_DEVICE& device, const DOV_REG_GENERAL& general);
PublicCode Reg_GetGeneralV3(DOV_DEVICE& device, const GeneralOutputs& out);
PublicCode Reg_SetGeneralEx(DOV_DEVICE& device, const DOV_REG_GENERAL_EX* general);
PublicCode Reg_GetGeneralEx(DOV_DEVICE& device, DOV_REG_GENERAL_EX* general);

PublicCode Reg_Set2ThicknessV3(DOV_DEVICE& device, uint8_t value);
PublicCode Reg_Get2ThicknessV3(DOV_DEVICE& device, uint8_t* value);

PublicCode Reg_SetFeeder(DOV_DEVICE& device, const DOV_REG_FEEDER* feeder);
PublicCode Reg_GetFeeder(DOV_DEVICE& device, DOV_REG_FEEDER* feeder);

PublicCode Reg_SetScanUnit(DOV_DEVICE& device, uint8_t unit);
PublicCode Reg_GetScanUnit(DOV_DEVICE& device, uint8_t* unit);

// For both generations, though only the older one's runs act on it.
PublicCode Dev_SetAdhMode(DOV_DEVICE& device, uint32_t mode);

} // namespace dov::usb
