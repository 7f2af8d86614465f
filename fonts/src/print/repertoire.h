// The fonts of the set and the characters that each reads.
#pragma once

#include "print/press.h"
#include "recognition/engine/font_format.h"

namespace dov::fonts {

struct Repertoire {
    uint8_t type;
    std::string_view name;
    const Typeface& (*face)();
    std::string_view characters;

    // Type 6 borrows its "X" from OCR-B.
    [[nodiscard]] Sort sort(char character) const {
        return {type == ocr::kFontE13BThenOcrB && character == 'X' ? &OcrB() : &face(), character};
    }
};

// In the order of the font file. Generic mode segments with the first font's cell, and E13B's is
// the only one that is wide enough for all.
inline constexpr std::array<Repertoire, 5> kRepertoires{{
    {ocr::kFontE13B, "E13B", E13B, "0123456789:;<="},
    {ocr::kFontE13BThenOcrB, "E13B and X", E13B, "0123456789:;<=X"},
    // OCR-A's "/" has so little ink that the segmenter drops three in ten. Reading the others as
    // "?" shows that such a line cannot be relied on.
    {ocr::kFontOcrA, "OCR-A", OcrA, "0123456789<+>ABCDEFGHIJKLMNOPQRSTUVWXYZ&"},
    {ocr::kFontOcrB, "OCR-B digits", OcrB, "0123456789<+>"},
    {ocr::kFontOcrBAlphanumeric, "OCR-B", OcrB, ocr::kDefaultLabels},
}};

} // namespace dov::fonts
