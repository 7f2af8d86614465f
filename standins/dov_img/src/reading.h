// Codelines and barcodes read in a frame of an image.
#pragma once

#include "image.h"
#include "pix.h"

#include <string>
#include <vector>

namespace dov::img {

struct Reading {
    std::string text;
    uint32_t kind = 0; // the font or symbology bit
    Area area;         // in the image
    uint32_t orientation = DI_ORIENTATION_ANY;
};

// The part of the image that a caller's frame covers, which may be empty. With `noCrop` the frame
// is measured from the page's corner, not the image's.
Area FrameArea(const Image& image, const Picture& picture, uint32_t corner, const DI_FRAME& frame,
               bool noCrop);

// Starts the recognition engines among `params.engines`.
void StartCodelineEngines(const DI_INIT_PARAMS& params);

// The best line in the frame, or nothing.
std::vector<Reading> ReadCodeline(const Image& image, const DI_OCR_PARAMS& params);

std::vector<Reading> ReadBarcodes(const Image& image, const DI_BARCODE_PARAMS& params, int most);

} // namespace dov::img
