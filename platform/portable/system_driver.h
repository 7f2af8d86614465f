#pragma once

#include "platform/usb_driver.h"

namespace dov::platform {

// The operating system's own driver.
std::unique_ptr<UsbDriver> ConnectSystemDriver();

} // namespace dov::platform
