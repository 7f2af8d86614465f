/*
 * Turns scans of real lines into labelled cells in two stages. LabelLines reads a plain scan of
 * each line once and marks the ink in the file's own pixels with the index of its character.
 * RealExamples then scans the lines repeatedly under random variations, passing those marks along,
 * and CutExamples cuts and labels the cells. Because the marks belong to the file and not to a
 * scan, one reading serves every variation.
 */
#include "train/real_examples.h"

#include "print/real_score.h"

#include <cmath>
#include <numbers>

namespace dov::fonts {
namespace {

// File pixels with this much ink or less stay unmarked, so faint edges count for no character.
constexpr float kInkCover = 0.5F;

float Sometimes(Random& random, float probability, float most) {
    return random.chance(probability) ? random.uniform(0, most) : 0;
}

// The real lines' print is thresholded and often broken, so the variations add grey scans, other
// stroke widths and more breaks; and the print of other cheques: other sizes and widths, strokes
// up to a pixel thinner or thicker, white streaks, and cheques fed askew.
Variation RandomVariation(Random& random) {
    constexpr float kDegree = std::numbers::pi_v<float> / 180;
    Variation variation;
    variation.scale = random.chance(0.4F) ? random.uniform(0.78F, 1.22F) : random.normal(1, 0.035F);
    variation.stretch = random.chance(0.4F) ? random.uniform(0.87F, 1.15F) : 1;
    variation.shiftX = random.uniform(0, 1);
    variation.shiftY = random.uniform(0, 1);
    variation.slant = random.normal(0, 0.02F);
    variation.skew = random.normal(0, 0.006F);
    // A turned line is slanted as much as it is skewed.
    if (random.chance(0.25F)) {
        // At 5 degrees this is about 0.087, far more than the usual skew, whose deviation is
        // 0.006.
        const float turn = std::tan(random.uniform(-5, 5) * kDegree);
        variation.skew += turn;
        variation.slant -= turn;
    }
    // The second chance is drawn only when the first fails: 30% of scans keep their stroke width,
    // 21% take the wide range and 49% the narrow one.
    variation.spread = random.chance(0.3F)   ? 0
                       : random.chance(0.3F) ? random.uniform(-0.9F, 1)
                                             : random.uniform(-0.45F, 0.5F);
    variation.breaks = Sometimes(random, 0.3F, 0.3F);
    variation.streaks = Sometimes(random, 0.2F, 2.5F);
    variation.voids = Sometimes(random, 0.15F, 0.08F);
    variation.blur = random.uniform(0.3F, 0.8F);
    variation.paper = random.uniform(170, 250);
    variation.ink = random.uniform(5, 70);
    variation.noise = random.uniform(0, 5);
    variation.threshold = random.chance(0.3F) ? random.uniform(0.35F, 0.6F) : 0;
    return variation;
}

// Marks the file's ink under the scan's rectangle, where it is still unmarked.
void Mark(const RealLine& line, Plane<uint8_t>& labels, ocr::Box upright, uint8_t label) {
    // Pixel centres lie at whole coordinates, so the rectangle reaches half a pixel beyond its
    // outer centres. Rounding inwards then picks the file pixels whose centres it covers: from 3.2
    // to 7.8, columns 4 to 7.
    const FilePoint first = FileCoordinates(line, static_cast<float>(upright.left) - 0.5F,
                                            static_cast<float>(upright.top) - 0.5F);
    const FilePoint last = FileCoordinates(line, static_cast<float>(upright.right) + 0.5F,
                                           static_cast<float>(upright.bottom) + 0.5F);
    for (int y = std::max(static_cast<int>(std::ceil(first.y)), 0);
         y <= std::min(static_cast<int>(last.y), labels.height - 1); ++y) {
        for (int x = std::max(static_cast<int>(std::ceil(first.x)), 0);
             x <= std::min(static_cast<int>(last.x), labels.width - 1); ++x) {
            if (line.ink.at(x, y) > kInkCover && labels.at(x, y) == ScannedLine::kNoSort) {
                labels.at(x, y) = label;
            }
        }
    }
}

} // namespace

std::vector<LabelledLine> LabelLines(ocr::Engine& engine, uint8_t type,
                                     const std::vector<RealLine>& lines) {
    std::vector<LabelledLine> labelled;
    for (const RealLine& line : lines) {
        const ScannedLine scan = ScanRealLine(line);
        const std::string read = ocr::ReadUprightLine(engine, type, scan.view()).value_or("");
        const ocr::Strip strip = ocr::MakeStrip(scan.view());
        // The boxes come from the engine's state, so they must be fetched after this line's
        // reading and before the next one.
        const std::vector<ocr::Box> shown = ShownBoxes(engine);
        const std::vector<int> boxOf = BoxOfEachCharacter(line.text, read);
        // The strip runs from right to left, so left and right change places: with lastColumn 500,
        // a box from 100 to 118 becomes 382 to 400.
        const auto upright = [&](const ocr::Box& box) {
            return ocr::Box{strip.lastColumn - box.right, box.top - strip.firstRow,
                            strip.lastColumn - box.left, box.bottom - strip.firstRow};
        };

        LabelledLine& out = labelled.emplace_back();
        // Only the address is kept, so the caller's lines must outlive the result and stay where
        // they are.
        out.line = &line;
        std::string text = line.text;
        std::erase(text, ' ');
        out.sorts = SetText(E13B(), text);
        out.labels = Plane<uint8_t>(line.ink.width, line.ink.height, ScannedLine::kNoSort);
        for (size_t k = 0; k < boxOf.size(); ++k) {
            if (boxOf[k] >= 0) {
                // The mark is an index into out.sorts, so boxOf must count characters without
                // blanks too, and k must stay below the reserved marks. Where boxes overlap, the
                // earlier character keeps the ink.
                Mark(line, out.labels, upright(shown[static_cast<size_t>(boxOf[k])]),
                     static_cast<uint8_t>(k));
            }
        }
        // Between the characters read on either side of a lost one.
        for (size_t k = 0; k < boxOf.size(); ++k) {
            if (boxOf[k] >= 0) {
                continue;
            }
            // With no neighbour read on a side, the gap reaches the scan's edge. Neighbours ending
            // at 40 and starting at 75 give 41 to 74. This pass must follow the first, since Mark
            // leaves owned ink alone. CutExamples skips boxes in which unknown ink outweighs each
            // character's, so a lost character is not taught as "?".
            int left = 0;
            int right = scan.grey.width - 1;
            for (size_t before = k; before-- > 0;) {
                if (boxOf[before] >= 0) {
                    left = upright(shown[static_cast<size_t>(boxOf[before])]).right + 1;
                    break;
                }
            }
            for (size_t after = k + 1; after < boxOf.size(); ++after) {
                if (boxOf[after] >= 0) {
                    right = upright(shown[static_cast<size_t>(boxOf[after])]).left - 1;
                    break;
                }
            }
            Mark(line, out.labels, {left, 0, right, scan.grey.height - 1},
                 ScannedLine::kUnknownSort);
        }
    }
    return labelled;
}

std::vector<Example> RealExamples(const Repertoire& font, ocr::CellSize cell,
                                  const std::vector<LabelledLine>& lines, size_t count,
                                  uint64_t seed) {
    std::vector<Example> examples;
    if (lines.empty()) {
        return examples;
    }
    // The count is checked only between lines, so the last line may overshoot it.
    examples.reserve(count + 64);
    // Lines whose characters were all lost teach nothing, however often they are scanned again:
    // a round that adds nothing ends training on them rather than looping for ever.
    for (uint64_t round = 0, before = SIZE_MAX;
         examples.size() < count && examples.size() != before; ++round) {
        before = examples.size();
        for (size_t i = 0; i < lines.size() && examples.size() < count; ++i) {
            Random random(seed + round * lines.size() + i);
            const Variation variation = round == 0 ? Variation{} : RandomVariation(random);
            const LabelledLine& line = lines[i];
            CutExamples(font, cell, line.sorts,
                        ScanRealLine(*line.line, variation, line.labels, &random), examples);
        }
    }
    return examples;
}

} // namespace dov::fonts
