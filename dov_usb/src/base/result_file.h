#pragma once

#include "base/status.h"

#include <span>
#include <string>

namespace dov::usb {

// Creates or replaces the file `name`, spelt as the caller spells it. Gives DOV_ST_FILE_CREATE, or
// DOV_ST_FILE_WRITE when not all of `content` reached the file.
DOV_STATUS WriteResultFile(const std::string& name, std::span<const uint8_t> content);

} // namespace dov::usb
