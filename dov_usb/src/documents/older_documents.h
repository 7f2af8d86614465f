// The older generation's document workers that the batch runs use. They return public codes.
#pragma once

#include "device/device.h"

#include <string_view>

namespace dov::usb {

// The reader's status, once more after a second when the exchange fails.
PublicCode Reg_ReadReaderV2(DOV_DEVICE& device, ReaderStatus& status);

// Checks the reader, feeds, and waits until the document is read; `id` is the new document's, or
// 0. 1013 when the reader had finished with it, 1014 for a double feed that stopped the reader. On
// success starts the host's reading of the strip where the reader asks for it.
PublicCode Doc_WaitFeedV2(DOV_DEVICE& device, uint8_t& id);

// The codeline, cut to `*size` - 1 characters; `*size` receives the length. 9 without one.
PublicCode Dev_ReceiveCodelineV2(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size);

// The flags of a codeline that the reader gave, by its font letter and the decode register.
uint32_t Dev_CodelineFlagsV2(DOV_DEVICE& device, std::string_view text);

// A raw QR image. `*size` is the buffer's room on entry, and the image's size on return; an image
// that does not fit is refused with -100 before anything is read.
PublicCode Dev_ReceiveImageV2(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                              uint32_t* size);

// Waits while the reader still reads the document, then gives its id back.
PublicCode Dev_FreeDocumentV2(DOV_DEVICE& device, uint8_t id);

} // namespace dov::usb
