#pragma once

#include "device/device.h"

namespace dov::usb {

// Tells the image-quality library, if there is one, about a reader that has just been opened.
void Dev_ReportReader(DOV_DEVICE& device);

} // namespace dov::usb
