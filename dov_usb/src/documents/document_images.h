// The exports for the images that the host processes.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

PublicCode Doc_ReceiveDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector, uint32_t mode);
PublicCode Doc_ProcessDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector,
                               const DOV_DOC_PROCESS_PARAMS* params);
PublicCode Doc_SaveDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector, uint8_t format,
                            uint32_t mode, const char* path, void* buffer, uint32_t* size);
PublicCode Doc_ExportDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector, uint32_t* image,
                              uint32_t copy);
PublicCode Doc_DeleteDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector);

// DOV_ReceiveImage with host image processing: the finished image as a BMP file.
PublicCode Doc_ReceiveSlotBitmap(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                                 uint32_t* size);

} // namespace dov::usb
