// The text commands that begin with "@": the buzzer, and the configuration that holds the serial
// number.
#pragma once

#include "device/device.h"

namespace dov::usb {

PublicCode Dev_BeepV3(DOV_DEVICE& device, uint8_t tone);
PublicCode Dev_BeepV2(DOV_DEVICE& device, uint8_t tone);

// At most 31 characters; empty after a failure.
DOV_STATUS Dev_ReadSerialNumberV3(DOV_DEVICE& device, std::string& serialNumber);
PublicCode Dev_ReadSerialNumberV2(DOV_DEVICE& device, std::string& serialNumber);

// By whichever of the two fits the reader.
PublicCode Dev_ReadSerialNumber(DOV_DEVICE& device, std::string& serialNumber);
PublicCode Dev_GetSerialNumber(DOV_DEVICE& device, char* buffer);

} // namespace dov::usb
