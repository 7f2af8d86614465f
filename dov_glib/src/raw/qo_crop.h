#pragma once

#include "image/view.h"
#include "raw/shading.h"

namespace dov::glib {

// The pixel block of a QO image, with the shading of each plane.
struct QoScan {
    int lines;
    int samples;
    const uint8_t* pixels;
    std::vector<Shading> shading;

    int planes() const { return static_cast<int>(shading.size()); }
    const uint8_t* line(int index, int plane) const {
        return pixels + (ptrdiff_t{index} * planes() + plane) * samples;
    }
};

// Finds the document against the reader's dark background. The box is never empty.
Box FindDocument(const QoScan& scan);

} // namespace dov::glib
