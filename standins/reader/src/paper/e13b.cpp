/*
 * Prints a line of E13B characters at a fixed pitch. On first use each shape is turned into a
 * small coverage image, whose levels say how much of each dot is inked. Drawing then only looks up
 * the characters and stamps their images in carbon ink.
 */
#include "paper/e13b.h"

#include "e13b_shapes.h"

#include <cmath>
#include <map>

namespace dov::sim {
namespace {

constexpr double kCellDots = e13b::kCellInches * 200;

// A point has ink when most of a small square around it has, which rounds every corner and leaves
// straight edges where they are.
bool PrintedAt(const e13b::Shape& shape, double column, double row) {
    constexpr double kOffsets[] = {-0.6, -0.3, 0, 0.3, 0.6};
    int ink = 0;
    for (const double down : kOffsets) {
        for (const double right : kOffsets) {
            ink += shape.ink(static_cast<int>(std::floor(column + right)),
                             static_cast<int>(std::floor(row + down)));
        }
    }
    // More than half of the 25 points. Exactly on a shape's left edge 15 points have ink and the
    // dot prints; on its upper left corner only 9 do, and the corner is rounded off.
    return ink > 12;
}

Image Coverage(const e13b::Shape& shape) {
    constexpr int kFine = 4;
    Image coverage = PlainImage(static_cast<int>(e13b::kColumns * kCellDots) + 1, kE13bHeight, 0);
    // Turns a dot and one of its four subdivisions into cells, taken at the middle of the
    // subdivision.
    const auto cell = [](int dot, int fine) { return (dot + (fine + 0.5) / kFine) / kCellDots; };
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            int hits = 0;
            for (int i = 0; i < kFine * kFine; ++i)
                hits += PrintedAt(shape, cell(x, i % kFine), cell(y, i / kFine));
            // Of 16 points, 8 hits give a level of 127.
            coverage.pixels[y * coverage.width + x] =
                static_cast<uint8_t>(255 * hits / (kFine * kFine));
        }
    }
    return coverage;
}

} // namespace

void DrawE13b(Canvas& canvas, int left, int top, std::string_view text) {
    static const auto glyphs = [] {
        std::map<char, Image> all;
        for (const e13b::Shape& shape : e13b::kShapes)
            all[shape.character] = Coverage(shape);
        return all;
    }();
    for (const char character : text) {
        if (const auto glyph = glyphs.find(character); glyph != glyphs.end())
            canvas.Stamp(left, top, glyph->second, kCarbon);
        // Blanks and unknown characters also move on by one pitch, which keeps the later
        // characters in place.
        left += kE13bPitch;
    }
}

} // namespace dov::sim
