// Codelines and barcodes read, on request, in the images that the host has processed.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

// Copies all of `found` with its terminator, or leaves `text` empty and gives DOV_ST_BAD_VALUE.
DOV_STATUS GiveText(std::string_view found, char* text, uint32_t size);

PublicCode Doc_GetDocCodeline(DOV_DEVICE& device, uint8_t id, uint8_t selector,
                              DOV_DOC_CODELINE_REQ* request, char* text, uint32_t size);
PublicCode Doc_GetDocBarcode(DOV_DEVICE& device, uint8_t id, uint8_t selector,
                             DOV_DOC_BARCODE_REQ* request, char* text, uint32_t size);

// DOV_GetBarcode with host image processing, once its arguments have passed.
DOV_STATUS Di_DecodeBarcode(const DOV_DEVICE& device, const void* bmp, uint32_t type, char* text,
                            uint32_t& size);

} // namespace dov::usb
