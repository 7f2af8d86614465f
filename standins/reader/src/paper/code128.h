#pragma once

#include "paper/canvas.h"

#include <string_view>

namespace dov::sim {

// In code set C, so `digits` come in pairs.
void DrawCode128(Canvas& canvas, int left, int top, int module, int height,
                 std::string_view digits);

} // namespace dov::sim
