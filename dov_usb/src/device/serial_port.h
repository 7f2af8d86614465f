// The serial port that the host drives through the reader, on both generations.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

// Each generation keeps the port's settings in a register of its own.
PublicCode Ser_SetRegister(DOV_DEVICE& device, const DOV_REG_SERIAL* serial);
PublicCode Ser_GetRegister(DOV_DEVICE& device, DOV_REG_SERIAL* serial);

// `settings` reads "BAUD,PARITY,DATA,STOP"; a query writes it back in the same form.
PublicCode Ser_OpenV3(DOV_DEVICE& device, uint32_t mode, char* settings);
PublicCode Ser_OpenV2(DOV_DEVICE& device, uint32_t mode, char* settings);

// A length of 0 sends `data` as a text.
PublicCode Ser_SendDataV3(DOV_DEVICE& device, const void* data, uint32_t length);
PublicCode Ser_SendDataV2(DOV_DEVICE& device, const void* data, uint32_t length);

PublicCode Ser_ReceiveDataV3(DOV_DEVICE& device, void* buffer, uint32_t size, uint32_t* count);
PublicCode Ser_ReceiveDataV2(DOV_DEVICE& device, void* buffer, uint32_t size, uint32_t* count);

} // namespace dov::usb
