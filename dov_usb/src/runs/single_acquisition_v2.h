// One document to files in the caller's thread, on the older generation.
#pragma once

#include "device/device.h"

namespace dov::usb {

// The public code of an older run whose codeline file cannot be written.
inline constexpr DOV_RESULT kCodelineFileFailed = -102;

// The checks of DOV_SingleDocAcq, then Doc_SingleAcqV2.
PublicCode Dev_AcquireSingleV2(DOV_DEVICE& device, uint8_t format, const char* frontFile,
                               const char* rearFile, const char* codelineFile, char* codeline,
                               uint32_t* size);

// Feeds, reads the codeline into `codeline`, writes the files that are named, and frees the
// document. `id` may be null.
PublicCode Doc_SingleAcqV2(DOV_DEVICE& device, uint8_t format, const char* frontFile,
                           const char* rearFile, const char* codelineFile, char* codeline,
                           uint32_t& size, uint8_t* id);

// One image of the document, converted by the image library into `file`.
PublicCode Doc_SingleSaveImageV2(DOV_DEVICE& device, uint8_t format, uint8_t selector, uint8_t id,
                                 const char* file);

// The feed, tried again for up to 10 s while the reader is not ready.
PublicCode Doc_FeedWhenReadyV2(DOV_DEVICE& device, uint8_t& id);

} // namespace dov::usb
