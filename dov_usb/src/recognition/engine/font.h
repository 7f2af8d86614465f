// A font: a small integer neural network from a character cell to one output per character.
#pragma once

#include "recognition/engine/box.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dov::ocr {

inline constexpr uint8_t kFontOcrA = 1;
inline constexpr uint8_t kFontOcrB = 2; // Digits and signs.
inline constexpr uint8_t kFontE13B = 4;
inline constexpr uint8_t kFontE13BThenOcrB = 6; // E13B; left of an OCR-B "X", type 8.
inline constexpr uint8_t kFontOcrBAlphanumeric = 8;
inline constexpr uint8_t kFontAny = 15;

// Read in place of a character that the font cannot tell.
inline constexpr char kReject = '?';

struct FontId {
    uint8_t type = 0;
    uint8_t subtype = 0;

    bool operator==(const FontId&) const = default;
};

struct Layer {
    CellSize output;
    // 0 connects every output to every input. Otherwise one window slides over each input plane
    // whose bit is set.
    uint32_t planeMask = 0;
    CellSize window;
    CellSize step;
    bool weightPerTap = true; // Otherwise one weight serves the whole window.
    // The next layer reads from the first output since the previous group end, which makes the
    // layers in between its planes.
    bool endsGroup = true;
    std::vector<int16_t> biases;
    std::vector<int16_t> weights;
};

struct DOV_OCR_FONT {
    FontId id;
    std::string name;
    std::string version;
    CellSize cell;
    std::vector<Layer> layers;
    std::string labels; // One character for each output of the last layer.
};

using Font = DOV_OCR_FONT;

} // namespace dov::ocr
