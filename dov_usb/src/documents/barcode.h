// DOV_GetBarcode: a barcode in an image that the caller holds.
#pragma once

#include "device/device.h"

namespace dov::usb {

PublicCode Doc_GetBarcodeV3(DOV_DEVICE& device, const void* image, uint32_t imageSize,
                            uint32_t type, char* text, uint32_t* size);

// Converts a raw image with dov_glib and reads it with SRBARCODE.
PublicCode Img_DecodeBarcodeExt(DOV_DEVICE& device, const void* image, uint32_t imageSize,
                                uint32_t type, char* text, uint32_t* size);

// The older generation's: a barcode that is not found leaves an empty text, and 0.
PublicCode Dev_GetBarcodeV2(DOV_DEVICE& device, const void* image, uint32_t imageSize,
                            uint32_t type, char* text, uint32_t* size);

} // namespace dov::usb
