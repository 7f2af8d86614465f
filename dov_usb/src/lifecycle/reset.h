/*
 * Offers one reset call, which refuses types outside a fixed list.
 */
#pragma once

#include "device/device.h"

namespace dov::usb {

PublicCode Dev_ResetV3(DOV_DEVICE& device, uint8_t type);

} // namespace dov::usb
