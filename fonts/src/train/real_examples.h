// Training examples from real lines, labelled by aligning what a font reads with their texts.
#pragma once

#include "print/real_lines.h"
#include "train/examples.h"

namespace dov::fonts {

// A real line with each file pixel of ink marked by the character it belongs to.
struct LabelledLine {
    const RealLine* line = nullptr;
    std::vector<Sort> sorts; // The text without blanks.
    Plane<uint8_t> labels;   // The file's pixels; `ScannedLine::kNoSort` for what no
                             // character owns, `kUnknownSort` where one was lost.
};

// Reads each line with the engine's font of the type, and gives each character the ink of the box
// that was read for it. Ink of a box that was read for no character is no character.
std::vector<LabelledLine> LabelLines(ocr::Engine& engine, uint8_t type,
                                     const std::vector<RealLine>& lines);

// At least `count` examples, each line scanned again and again with variations from the seed on;
// the first scan of each line is the plain one. Fewer when a whole round of scans teaches nothing.
std::vector<Example> RealExamples(const Repertoire& font, ocr::CellSize cell,
                                  const std::vector<LabelledLine>& lines, size_t count,
                                  uint64_t seed);

} // namespace dov::fonts
