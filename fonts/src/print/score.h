// How well a font reads, from the image to the text, through the engine.
#pragma once

#include "print/repertoire.h"

namespace dov::fonts {

// One step of the cheapest way from the true text to the text read, both without blanks.
struct Pairing {
    enum Kind { Paired, Lost, Extra };
    Kind kind = Paired;
    int truth = -1; // The index of the printed character, for Paired and Lost.
    int read = -1;  // The index of the character read, for Paired and Extra.
};

// A "?" costs less than another character, so that it is paired with the one it stands for. In
// the order of the texts.
std::vector<Pairing> Align(const std::string& truth, const std::string& text);

// Blanks are not counted.
struct Score {
    int printed = 0;
    int right = 0;
    int rejected = 0; // Read as "?".
    int misread = 0;  // Read as another character, or read where nothing was printed.
    int lost = 0;     // Missing from the text, without a "?" in its place.
    int strays = 0;   // A "?" where nothing was printed.

    // Aligns the two texts with the fewest changes, and counts those.
    void add(std::string truth, std::string text);
    Score& operator+=(const Score& other);

    [[nodiscard]] double percent(int count) const { return 100.0 * count / printed; }
    [[nodiscard]] std::string describe() const;
};

// Training draws its lines from seeds below this one, and scoring from it on.
inline constexpr uint64_t kFirstScoringSeed = uint64_t{1} << 48;

// Reads lines of 40 places, filled at random, until that many characters were printed.
Score ScoreFont(ocr::Engine& engine, const Repertoire& font, Wear (*wear)(Random&), int characters,
                uint64_t firstSeed = kFirstScoringSeed);

} // namespace dov::fonts
