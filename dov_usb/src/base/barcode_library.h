// The binding of SRBARCODE, the barcode decoder, which is loaded on the first request.
#pragma once

#include "base/status.h"

#include <span>

namespace dov::usb {

// DOV_ERR_BARCODE_LIB when the decoder is missing; the next request tries again.
PublicCode Ext_BindBarcodeLib();
void Ext_UnbindBarcodeLib();

// Reads 8-bit `pixels`, laid out as in a BMP file, into `text`, which it need not terminate.
// Gives the number of characters; 0 or less when nothing was read, and -1 without the decoder.
int32_t Ext_DecodeBarcode(uint32_t type, const uint8_t* pixels, int32_t width, int32_t height,
                          std::span<char> text);

} // namespace dov::usb
