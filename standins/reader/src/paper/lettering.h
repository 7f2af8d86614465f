// A small pen-stroke font: capitals, small capitals, digits and a few signs.
#pragma once

#include "paper/canvas.h"

#include <string_view>

namespace dov::sim {

struct Lettering {
    double height; // of a capital
    double thickness;
    Ink ink;
    double slant = 0;
};

// `start` is the left end of the baseline.
void DrawText(Canvas& canvas, Point start, std::string_view text, const Lettering& style);

} // namespace dov::sim
