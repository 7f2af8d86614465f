#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

PublicCode Doc_AutoDocHandleEx(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* started,
                               const DOV_AUTO_EX_OPTIONS* extra);

} // namespace dov::usb
