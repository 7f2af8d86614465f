#pragma once

#include "device/device.h"

namespace dov::usb {

// Takes a new context through every step of opening, up to the first that fails.
PublicCode Dev_Prepare(DOV_DEVICE& device, std::string_view wanted, std::string_view settingsPath);

// Ends what Dev_Prepare started beside the link, however far it got.
void Dev_StopServices(DOV_DEVICE& device);

} // namespace dov::usb
