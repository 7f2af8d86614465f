// What a newer reader tells about itself.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

struct HwConfigOutputs {
    uint32_t *fw, *exfw;
    uint16_t *dov, *micr, *ocr, *cpbc;
    uint32_t *ink, *stp;
};

struct ReaderOutputs {
    uint8_t *stat, *err, *feed, *path, *pock, *bdg;
};

// The record as the newer generation fills it, and the eight values packed from one.
DOV_REG_HWCONFIG_EX Reg_DescribeHardware(const DOV_DEVICE& device, const HardwareBlock& hardware);
void Reg_StoreHwConfig(const DOV_REG_HWCONFIG_EX& config, const HwConfigOutputs& out);

PublicCode Reg_GetHwConfigV3(DOV_DEVICE& device, const HwConfigOutputs& out);
PublicCode Reg_GetHwConfigExV3(DOV_DEVICE& device, DOV_REG_HWCONFIG_EX* config);
PublicCode Reg_GetReaderV3(DOV_DEVICE& device, const ReaderOutputs& out);

PublicCode Dev_GetErrorId(DOV_DEVICE& device, uint32_t handle, uint8_t id, int32_t* errorId);
PublicCode Dev_ReceiveDebugData(DOV_DEVICE& device, uint32_t handle, void* buffer, uint32_t* size);

} // namespace dov::usb
