// The shapes of the codeline typefaces. Lengths are in pixels at 200 dpi.
#pragma once

#include "print/plane.h"

#include <map>
#include <string>

namespace dov::fonts {

// A shape, held as the distance to its outline so that its strokes can be made any width.
class Glyph {
public:
    static constexpr int kSamplesPerPixel = 6;
    // The shape lies within this distance of the middle of its place in the line.
    static constexpr int kReach = 18;
    static constexpr int kSide = 2 * kReach * kSamplesPerPixel;

    // From a square of `kSide` samples, 1 for ink and 0 for paper.
    explicit Glyph(const Plane<float>& ink);

    // Negative inside the ink.
    [[nodiscard]] float distance(float x, float y) const {
        return Interpolate(distance_, (x + kReach) * kSamplesPerPixel - 0.5F,
                           (y + kReach) * kSamplesPerPixel - 0.5F);
    }

private:
    Plane<float> distance_;
};

struct Typeface {
    float pitch = 0;
    // Each character as several makers might cut it; the first cut is the standard one.
    std::map<char, std::vector<Glyph>> cuts;
    // The characters that are made of separate pieces.
    std::string pieced;
};

const Typeface& E13B();
// These throw when Debian's fonts are not installed.
const Typeface& OcrA();
const Typeface& OcrB();

} // namespace dov::fonts
