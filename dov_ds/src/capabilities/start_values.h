// The values of the [CAPS] section of dov_ds.ini. A text that cannot be read raises EXGEN_BADVALUE.
#pragma once

#include <string_view>

#include "capabilities/descriptor.h"

namespace dov::ds {

CVal ParseStartValue(const CDescCap& descriptor, std::string_view text);
CValVector ParseStartValues(const CDescCap& descriptor, std::string_view text);

} // namespace dov::ds
