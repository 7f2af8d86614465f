/*
 * Gives the page sizes in dots at 200 dpi, where A4 is about 8.27 inches wide.
 */
#pragma once

#include "paper/canvas.h"

namespace dov::sim {

struct PageSize {
    int width, height;
};

constexpr PageSize SizeOf(Format format) {
    return format == Format::A4 ? PageSize{1654, 2339} : PageSize{1400, 640};
}

Image DrawSample(int number, Format format, Side side, Light light);

} // namespace dov::sim
