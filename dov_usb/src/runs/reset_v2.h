#pragma once

#include "device/device.h"

namespace dov::usb {

// The older generation knows fewer types, and says nothing back. Type 17 frees every document that
// the library holds first.
PublicCode Doc_ResetV2(DOV_DEVICE& device, uint8_t type);

} // namespace dov::usb
