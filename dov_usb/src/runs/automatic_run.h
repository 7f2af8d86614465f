// Documents to files in work mode 1, on the newer generation.
#pragma once

#include "device/device.h"

namespace dov::usb {

// Both generations.
PublicCode Doc_SetImgPath(DOV_DEVICE& device, const char* folder);

// The output folder and the caller's prefix; none when that is missing or too long.
std::optional<std::string> Doc_RunPrefix(const DOV_DEVICE& device, const char* prefix);

PublicCode Doc_AutoDocHandleV3(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* handled);

PublicCode Doc_SingleDocAcqV3(DOV_DEVICE& device, uint8_t format, const char* frontFile,
                              const char* rearFile, const char* codelineFile, char* codeline,
                              uint32_t* size);

} // namespace dov::usb
