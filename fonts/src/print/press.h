// Printing a line, wearing it and scanning it.
#pragma once

#include "print/typeface.h"
#include "print/wear.h"
#include "recognition/engine/upright.h"

namespace dov::fonts {

// One place in a line.
struct Sort {
    const Typeface* face = nullptr; // Null for a scribble.
    char character = ' ';
    float size = 1; // Times the typeface's own.
    float rise = 0; // Pixels below the line's middle; negative above it.
};

struct ScannedLine {
    static constexpr uint8_t kNoSort = 255;
    // Ink of a character that is not known, of which a box teaches nothing.
    static constexpr uint8_t kUnknownSort = 254;

    Plane<uint8_t> grey;
    Plane<uint8_t> sortAt; // The index of the sort that printed each pixel.

    [[nodiscard]] ocr::UprightImage view() const {
        return {grey.values.data(), grey.width, grey.height, grey.width};
    }
};

std::vector<Sort> SetText(const Typeface& face, std::string_view text);

ScannedLine PrintAndScan(const std::vector<Sort>& sorts, float pitch, const Wear& wear,
                         Random& random);

} // namespace dov::fonts
