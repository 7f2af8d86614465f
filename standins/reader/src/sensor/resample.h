#pragma once

#include "paper/canvas.h"

namespace dov::sim {

// Fills `out` with the brightness of a grey page at `first`, `second` and onwards in equal steps.
// Beyond the page lies the black background.
void SampleAlong(const Image& page, Point first, Point second, std::span<uint8_t> out);

} // namespace dov::sim
