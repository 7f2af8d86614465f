// Reading a line that was cut from a page, for callers that have no reader's strip.
#pragma once

#include "recognition/engine/engine.h"

namespace dov::ocr {

// 8-bit grey at 200 dpi, row after row from the top, 0 darkest, as one would look at it.
struct UprightImage {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0; // From one row to the next; may be negative.
};

// An upright image as the reader would have scanned it.
struct Strip {
    std::vector<uint8_t> samples;
    int width = 0;
    int height = 0;
    // Pixel (x, y) of the upright image lies in column `lastColumn - x`, row `firstRow + y`.
    int lastColumn = 0;
    int firstRow = 0;

    [[nodiscard]] LineImage view() const { return {samples.data(), width, height}; }
};

// Turns the image, and adds a margin of its paper where there is room, because the engine
// disregards whatever touches a strip's edge. The image is not empty.
Strip MakeStrip(const UprightImage& image);

// Reads the line with a font of the type, or with all fonts for `kFontAny`. Nothing when there is
// no such font or the image has more than `kMaxRows` rows.
std::optional<std::string> ReadUprightLine(Engine& engine, uint8_t fontType,
                                           const UprightImage& image);

} // namespace dov::ocr
