// A document's images in the caller's buffer, and their conversion.
#pragma once

#include "device/device.h"

namespace dov::usb {

PublicCode Doc_ReceiveImageV3(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                              uint32_t* size);

PublicCode Doc_ConvertImageV3(DOV_DEVICE& device, const void* image, uint8_t format, void* memory,
                              const char* path, uint8_t toMemory);

// Through dov_glib: the older generation's way, and the newer one's without host image processing.
PublicCode Doc_ConvertRawImage(DOV_DEVICE& device, const void* image, uint8_t format, void* memory,
                               const char* path, uint8_t toMemory);

} // namespace dov::usb
