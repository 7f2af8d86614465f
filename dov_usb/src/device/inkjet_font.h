#pragma once

#include "device/device.h"

#include <optional>
#include <string_view>

namespace dov::usb {

// Views into the content of a font file.
struct InkjetFont {
    std::string_view name;
    bool chunked = false;
    std::string_view data;
};

// None when the file is malformed.
std::optional<InkjetFont> ParseInkjetFont(std::string_view file);

// `printer` is 1, 2 or 4. `*nameSize` is the size of `name`, and then the length written to it.
PublicCode Dev_SendInkjetFont(DOV_DEVICE& device, const char* file, uint8_t printer, char* name,
                              uint32_t* nameSize);

} // namespace dov::usb
