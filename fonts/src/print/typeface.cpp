/*
 * Builds the typefaces as distance fields from two sources: E13B is drawn from a grid of cells,
 * with lines that stray and corners that are blurred, while OCR-A and OCR-B are rendered from font
 * files by FreeType. Either way a square of ink samples goes to the Glyph constructor, which
 * measures the distance to ink and to paper and joins them into one signed distance. A typeface is
 * made when it is first asked for and then kept, so later calls cost nothing.
 */
#include "print/typeface.h"

#include "e13b_shapes.h"
#include "print/random.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace dov::fonts {
namespace {

constexpr float kDotsPerInch = 200;
constexpr float kSamples = Glyph::kSamplesPerPixel;
constexpr int kMiddle = Glyph::kSide / 2;

// Lets each sample of a row take a shorter way by its neighbours above and on its left.
void ShortenRow(Plane<float>& distance, int y) {
    // Straight, diagonal and knight's steps. A sample two across and one down is 2.24 away by the
    // direct step, where a straight and a diagonal one would make it 2.41.
    constexpr std::array<std::pair<int, int>, 7> kAbove{
        {{0, -1}, {-1, -1}, {1, -1}, {-2, -1}, {2, -1}, {-1, -2}, {1, -2}}};
    float* row = &distance.at(0, y);
    for (const auto& [dx, dy] : kAbove) {
        const float step = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        const float* above = &distance.at(0, y + dy);
        // The margin of two keeps x + dx inside the row, as starting at the third row does for y +
        // dy.
        for (int x = 2; x < distance.width - 2; ++x) {
            row[x] = std::min(row[x], above[x + dx] + step);
        }
    }
    // Runs after the steps from above, so that what they found is carried on to the right; each
    // sample needs its left neighbour finished.
    for (int x = 1; x < distance.width; ++x) {
        row[x] = std::min(row[x], row[x - 1] + 1);
    }
}

// The distance in samples from each sample to the nearest one that is, or is not, ink.
Plane<float> DistanceTo(const Plane<float>& ink, bool wanted) {
    // Stands for not yet reached, and is also the largest distance that can come out: 216 samples,
    // or 36 pixels.
    constexpr float kFar = Glyph::kSide;
    Plane<float> distance(ink.width, ink.height);
    std::transform(ink.values.begin(), ink.values.end(), distance.values.begin(),
                   [&](float value) { return (value > 0.5F) == wanted ? 0 : kFar; });
    // A pass looks only up and to the left. Reversing the values turns the square half round, so
    // the second pass covers the other directions, and the second reversal turns it back.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 2; y < ink.height; ++y) {
            ShortenRow(distance, y);
        }
        std::reverse(distance.values.begin(), distance.values.end());
    }
    return distance;
}

// The grid cell under each sample along one axis. The grid's lines stray by about `stray` cells.
std::vector<int> GridCells(int cells, float stray, Random& random) {
    constexpr float kCell = static_cast<float>(e13b::kCellInches) * kDotsPerInch * kSamples;
    // Samples before the first line keep -1 and those after the last get the number of cells, so
    // the shape is also asked about places outside its grid.
    std::vector<int> cellAt(Glyph::kSide, -1);
    float offset = random.normal(0, stray);
    for (int line = 0; line <= cells; ++line) {
        const float place = static_cast<float>(line) - static_cast<float>(cells) / 2 + offset;
        // Each line fills to the end and the next one overwrites the rest, so a line marks where
        // its cell begins. If a line strays back past the one before, the cell between them
        // vanishes.
        std::fill(cellAt.begin() + kMiddle + std::lround(place * kCell), cellAt.end(), line);
        // Neighbouring lines stray alike, as each keeps most of the last one's offset. Since 0.85
        // squared plus 0.53 squared is about 1, the deviation stays near stray along the whole
        // grid.
        offset = 0.85F * offset + random.normal(0, 0.53F * stray);
    }
    return cellAt;
}

Glyph CutE13B(const e13b::Shape& shape, float stray, float rounding, Random& random) {
    const std::vector<int> columns = GridCells(e13b::kColumns, 0.6F * stray, random);
    const std::vector<int> rows = GridCells(e13b::kRows, stray, random);
    Plane<float> ink(Glyph::kSide, Glyph::kSide);
    auto value = ink.values.begin();
    for (const int row : rows) {
        for (const int column : columns) {
            *value++ = shape.ink(column, row) ? 1 : 0;
        }
    }
    // The rounding is in pixels and the blur works in samples, hence the factor.
    Blur(ink, rounding * kSamples, rounding * kSamples);
    return Glyph(ink);
}

Typeface MakeE13B() {
    constexpr int kOtherCuts = 24;
    constexpr float kStandardRounding = 0.7F; // The blur that leaves corners of one cell's radius.
    // A fixed seed, so every run gets the same cuts. Adding or moving a draw changes those that
    // follow.
    Random random(13);
    Typeface face{static_cast<float>(e13b::kPitchInches) * kDotsPerInch, {}, ":;<="};
    for (const e13b::Shape& shape : e13b::kShapes) {
        auto& cuts = face.cuts[shape.character];
        // Must come first, as the first cut is the standard one; without stray, its grid lines are
        // in their exact places.
        cuts.push_back(CutE13B(shape, 0, kStandardRounding, random));
        for (int i = 0; i < kOtherCuts; ++i) {
            const float stray = random.uniform(0.1F, 0.55F);
            cuts.push_back(CutE13B(shape, stray, random.uniform(0.3F, 1.15F), random));
        }
    }
    return face;
}

// OCR-A and OCR-B in size I, ten characters to the inch.
Typeface LoadTypeface(const std::string& file) {
    const auto check = [&](FT_Error error) {
        if (error != 0) {
            throw std::runtime_error("cannot use the typeface " + file);
        }
    };
    FT_Library library = nullptr;
    check(FT_Init_FreeType(&library));
    // Closing the library also closes the faces opened from it, so the face below needs no owner,
    // even when a check throws.
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> owner(library,
                                                                             FT_Done_FreeType);
    FT_Face source = nullptr;
    check(FT_New_Face(library, file.c_str(), 0, &source));

    Typeface face{kDotsPerInch / 10, {}, {}};
    check(FT_Load_Char(source, '0', FT_LOAD_NO_SCALE));
    // Copied, because the next character loaded overwrites the slot.
    const FT_Glyph_Metrics zero = source->glyph->metrics;
    // Samples for each font unit. The zero's advance must fill 20 pixels, or 120 samples, so an
    // advance of 600 units gives 0.2.
    const float scale = face.pitch * kSamples / static_cast<float>(zero.horiAdvance);
    // Sizes are in 64ths of a point, and at 72 dpi a point is one sample. At a scale of 0.2, an em
    // of 1000 units becomes 200 samples, passed as 12800.
    check(FT_Set_Char_Size(
        source, 0, std::lround(scale * static_cast<float>(source->units_per_EM) * 64), 72, 72));
    // The origin is placed so that the zero's advance and height are centred in the square; the
    // other characters share its baseline.
    const int originX = kMiddle - static_cast<int>(face.pitch * kSamples / 2);
    const int originY =
        kMiddle + static_cast<int>(scale * static_cast<float>(zero.horiBearingY) / 2);

    for (char character = '!'; character <= '}'; ++character) {
        check(FT_Load_Char(source, static_cast<FT_ULong>(character),
                           FT_LOAD_RENDER | FT_LOAD_NO_HINTING));
        const FT_GlyphSlotRec& slot = *source->glyph;
        Plane<float> ink(Glyph::kSide, Glyph::kSide);
        for (int y = 0; y < ink.height; ++y) {
            for (int x = 0; x < ink.width; ++x) {
                // A place left of or above the bitmap wraps round to a huge number, so the one
                // comparison below rejects both sides.
                const auto column = static_cast<unsigned>(x - originX - slot.bitmap_left);
                const auto row = static_cast<unsigned>(y - originY + slot.bitmap_top);
                if (column < slot.bitmap.width && row < slot.bitmap.rows) {
                    const auto pitch = static_cast<unsigned>(slot.bitmap.pitch);
                    // Grey levels become 0 to 1; the distances then take 128 and above as ink.
                    ink.at(x, y) =
                        static_cast<float>(slot.bitmap.buffer[row * pitch + column]) / 255;
                }
            }
        }
        face.cuts[character].emplace_back(ink);
    }
    return face;
}

} // namespace

Glyph::Glyph(const Plane<float>& ink) : distance_(DistanceTo(ink, true)) {
    const Plane<float> depth = DistanceTo(ink, false);
    // The outline runs half a sample from the middle of the samples on either side of it.
    std::transform(distance_.values.begin(), distance_.values.end(), depth.values.begin(),
                   distance_.values.begin(), [](float outside, float inside) {
                       // On either side of an outline, the paper sample is 1 from ink and gets 0.5
                       // / 6, and the ink sample is 1 from paper and gets -0.5 / 6, so zero falls
                       // between them.
                       return (outside > 0 ? outside - 0.5F : 0.5F - inside) / kSamples;
                   });
}

const Typeface& E13B() {
    static const Typeface face = MakeE13B();
    return face;
}

// If loading throws, nothing is kept, and the next call tries again.
const Typeface& OcrA() {
    static const Typeface face = LoadTypeface("/usr/share/fonts/truetype/ocr-a/OCRA.ttf");
    return face;
}

const Typeface& OcrB() {
    static const Typeface face = LoadTypeface("/usr/share/fonts/opentype/ocr-b/OCRB.otf");
    return face;
}

} // namespace dov::fonts
