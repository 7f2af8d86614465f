// How well a font reads real lines, and where the segmenter loses their characters.
#pragma once

#include "print/real_lines.h"
#include "print/score.h"

#include <map>

namespace dov::fonts {

// The boxes that the engine showed to its font in its last read, in the engine's order, which is
// from the line's end to its start, as one character each of the text without blanks.
std::vector<ocr::Box> ShownBoxes(const ocr::Engine& engine);

// For each character of the true text without blanks, the index of the shown box that was read
// for it, or -1 where it was lost. `read` is the text read.
std::vector<int> BoxOfEachCharacter(const std::string& truth, const std::string& read);

struct RealScore {
    Score score;
    std::map<std::string, int> lostCauses; // Each lost character under the step that lost it.
    int lines = 0;
    double seconds = 0; // Spent in reading.

    [[nodiscard]] std::string describe() const;
};

// Reads each line with the fonts of the type.
RealScore ScoreRealLines(ocr::Engine& engine, uint8_t type, const std::vector<RealLine>& lines);

// Why the segmenter lost the characters that `BoxOfEachCharacter` gives -1, from the line and the
// boxes of the engine's last read, which was of `scan`.
std::vector<std::string> LostCauses(const ocr::Engine& engine, const ScannedLine& scan,
                                    const std::vector<int>& boxOfCharacter);

} // namespace dov::fonts
