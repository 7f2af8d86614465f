#pragma once

#include "base/status.h"

#include <string>
#include <string_view>

namespace dov::usb {

// The whole of a file that a caller names. Gives DOV_ST_FILE_OPEN or DOV_ST_FILE_READ.
DOV_STATUS ReadWholeFile(std::string_view name, std::string& content);

} // namespace dov::usb
