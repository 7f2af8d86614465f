#pragma once

#include "image/view.h"
#include "raw/shading.h"

namespace dov::glib {

// The 8-bit samples of a QR image: pixels[scan line][sample].
struct QrScan {
    int lines;
    int samples;
    SourceRows pixels;
    int dpiY;
    int gainStep; // sensor elements from one sample to the next
};

// Finds the document against the reader's dark background. The box is never empty.
Box FindDocument(const QrScan& scan);

} // namespace dov::glib
