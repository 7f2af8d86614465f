#pragma once

#include "pix.h"

#include <vector>

namespace dov::img {

// The rows of print of codeline size in an upright, grey image of 200 dpi, longest first.
std::vector<Area> FindLines(const Picture& grey);

} // namespace dov::img
