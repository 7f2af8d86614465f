// The images of an older run's document, from its raw QR image to files.
#pragma once

#include "device/device.h"

namespace dov::usb {

// What an older reader's raw image may take at the most, header included.
inline constexpr size_t kOlderImageRoom = 4 << 20;

// One image of a run's document, to `base` and the suffix of the selector and format: as it came
// (format 0), or converted by dov_glib (2 to 7); another format writes nothing. -100 when the image
// cannot be had.
PublicCode Doc_SaveImagesV2(DOV_DEVICE& device, uint8_t format, uint8_t id, const std::string& base,
                            uint8_t selector);

} // namespace dov::usb
