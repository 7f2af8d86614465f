#pragma once

#include "device/device.h"

namespace dov::usb {

// Opens the link to the index-th reader, and reads its firmware level and serial number.
DOV_STATUS Usb_OpenDeviceByIndex(uint32_t index, DOV_DEVICE& device);

// The same for the first free reader that matches. An empty model or "*" matches any, and so does
// an empty serial number.
DOV_STATUS Usb_FindAndOpen(DOV_DEVICE& device, std::string_view model,
                           std::string_view serialNumber);

} // namespace dov::usb
