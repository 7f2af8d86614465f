#pragma once

#include "image/image.h"

#include <functional>

namespace dov::glib {

// How scan lines are laid into the picture: as its columns, or, when turned, as its rows.
struct Orientation {
    bool turned = false;
    bool linesReversed = false;
    bool samplesReversed = false;
};

struct LineShape {
    int lines;
    int samples;
    int channels; // 1 or 3
};

// Writes the finished samples of one scan line: one row of `out` for each channel.
using LineSource = std::function<void(int line, TargetRows out)>;

// Builds an 8- or 24-bit picture, asking for each scan line once.
Image Assemble(LineShape shape, Orientation orientation, const LineSource& source);

} // namespace dov::glib
