// The magnetic badge reader.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

PublicCode Doc_ReceiveBadgeDataV3(DOV_DEVICE& device, DOV_BADGE_DATA* badge);
PublicCode Doc_ReceiveBadgeDataV2(DOV_DEVICE& device, DOV_BADGE_DATA* badge);

} // namespace dov::usb
