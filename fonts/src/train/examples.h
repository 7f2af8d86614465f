// Training examples: cells cut from worn lines by the engine's own binariser and segmenter.
#pragma once

#include "print/repertoire.h"

namespace dov::fonts {

struct Example {
    static constexpr int kMaxCellArea = 640;
    static constexpr int kNoClass = -1; // To be read as "?".

    std::bitset<kMaxCellArea> ink; // Row by row.
    int label = kNoClass;          // The character's index in the repertoire.
};

// Adds an example for each box that the engine would show to the font.
void CutExamples(const Repertoire& font, ocr::CellSize cell, const std::vector<Sort>& sorts,
                 const ScannedLine& line, std::vector<Example>& examples);

// At least `count` examples, from lines with the seeds from `firstSeed` on.
std::vector<Example> MakeExamples(const Repertoire& font, ocr::CellSize cell, size_t count,
                                  uint64_t firstSeed);

} // namespace dov::fonts
