// Lines cut from real scans, with their texts, for training the E13B fonts and measuring them.
#pragma once

#include "print/press.h"

#include <filesystem>
#include <optional>

namespace dov::fonts {

// Names the folder of real lines for the benchmark and for training.
inline constexpr const char* kRealLinesVariable = "DOV_E13B_LINES";

// The text files name the E13B symbols by letters.
inline constexpr std::string_view kSymbolLetters = "ABCD"; // Transit, amount, on-us, dash.

// E13B's digits stand 0.117 inch high.
inline constexpr float kDigitHeight = 0.117F * 200;

// NAME.tif, or NAME.png or NAME.bmp, beside NAME.gt.txt, which holds its text.
struct RealLine {
    std::string name;
    std::string text; // In the library's characters, with the blanks of the file.
    Plane<float> ink; // As the file has it, from 0 for paper to 1 for ink.
    float scale = 1;  // From the file's pixels to 200 dpi, found from the height of the digits.
};

enum class Lines { All, Training, HeldOut };

// A line's name and its text, as the folder gives them, before the image is read.
struct NamedText {
    std::string name;
    std::string text;
};

// Which of the lines measure the fonts and never train them, one flag for each line. Lines go
// together when they come from one cheque (the same name before the dash that ends it), have the
// same text, or share a run of eight digits or more (a bank's or an account's number, printed on
// every cheque of a book); a group is held out when the number of its first line by name, before
// that dash, ends in 0, 3 or 7.
std::vector<bool> HeldOutLines(const std::vector<NamedText>& lines);

// The file's text in the library's characters: the symbols' letters, in either case, become
// ":;<=". Nothing when it holds another character.
std::optional<std::string> LibraryText(std::string_view fileText);

// In name order. A line whose image or text cannot be used is left out, and said on `errors`.
// Throws when the folder cannot be listed.
std::vector<RealLine> LoadRealLines(const std::filesystem::path& folder, Lines which,
                                    std::ostream& errors);

// The folder that `kRealLinesVariable` names, if it is set.
std::optional<std::filesystem::path> RealLinesFolder();

// The height of the line's digits, in the file's pixels: the tallest of the common heights of its
// pieces of ink, since every digit is full height and the symbols are not taller.
float DigitHeight(const Plane<float>& ink);

// What training does to a real line before it is scanned again. The defaults change nothing.
struct Variation {
    float scale = 1;   // Times the line's own.
    float stretch = 1; // Across, times the scale.
    float shiftX = 0;  // In pixels at 200 dpi.
    float shiftY = 0;
    float slant = 0;   // Across, for each pixel down.
    float skew = 0;    // Down, for each pixel across; no more than the strip's rows leave room for.
    float spread = 0;  // Added to each side of a stroke, in pixels at 200 dpi.
    float breaks = 0;  // Scratches for each character.
    float streaks = 0; // Lines without ink along the whole line.
    float voids = 0;   // 0 to 1: how much of the ink fails.
    float blur = 0;    // Deviation, in pixels at 200 dpi; 0 for none.
    float paper = 255;
    float ink = 0;
    float noise = 0;
    float threshold = 0; // Above 0: black and white, cut this far from paper to ink.
};

// The line at 200 dpi, with paper around it as a strip has. `labels`, when not empty, is the
// file's pixels' sorts, carried into the scan's `sortAt`.
ScannedLine ScanRealLine(const RealLine& line, const Variation& variation = {},
                         const Plane<uint8_t>& labels = {}, Random* random = nullptr);

// The pixel of the file under a pixel of the plain scan, `ScanRealLine(line)`.
struct FilePoint {
    float x = 0;
    float y = 0;
};
FilePoint FileCoordinates(const RealLine& line, float x, float y);

} // namespace dov::fonts
