// The magnetic badge reader.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

#include <string_view>

namespace dov::usb {

// A field of the badge page that holds a track begins with "T" and the track's digit. 1, 2 or 3 for
// a field that begins with "T1", "T2" or "T3", else 0.
int Doc_BadgeTrackOf(std::string_view field);

// Copies the field's text, behind its tag, into the track.
void Doc_StoreBadgeTrack(std::string_view field, DOV_BADGE_TRACK& track);

PublicCode Doc_ReceiveBadgeDataV3(DOV_DEVICE& device, DOV_BADGE_DATA* badge);
PublicCode Doc_ReceiveBadgeDataV2(DOV_DEVICE& device, DOV_BADGE_DATA* badge);

} // namespace dov::usb
