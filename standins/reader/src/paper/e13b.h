#pragma once

#include "paper/canvas.h"

#include <string_view>

namespace dov::sim {

inline constexpr int kE13bPitch = 25; // dots at 200 dpi
inline constexpr int kE13bHeight = 24;

void DrawE13b(Canvas& canvas, int left, int top, std::string_view text);

} // namespace dov::sim
