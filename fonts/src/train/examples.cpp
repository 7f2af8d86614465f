#include "train/examples.h"

#include "recognition/engine/classify.h"
#include "recognition/engine/network.h"
#include "recognition/engine/segment.h"

namespace dov::fonts {
namespace {

// Short, so that there are many examples of how the segmenter begins a line.
constexpr size_t kLineLength = 12;

// The share of a character's ink that a box must hold to be read as that character. The largest
// piece of a pieced character stands for all of it, because the segmenter cannot always join them.
constexpr float kWholeShare = 0.7F;
constexpr float kPieceShare = 0.25F;
// A box with this much of a second character is read as neither.
constexpr float kSecondShare = 0.5F;

// For each sort, its pixels within a rectangle of the upright image.
std::vector<int> CountPixels(const ScannedLine& line, size_t sorts, ocr::Box area) {
    std::vector<int> counts(sorts);
    for (int y = std::max(area.top, 0); y <= std::min(area.bottom, line.sortAt.height - 1); ++y) {
        for (int x = std::max(area.left, 0); x <= std::min(area.right, line.sortAt.width - 1);
             ++x) {
            if (line.sortAt.at(x, y) < sorts) {
                ++counts[line.sortAt.at(x, y)];
            }
        }
    }
    return counts;
}

int CountUnknown(const ScannedLine& line, ocr::Box area) {
    int count = 0;
    for (int y = std::max(area.top, 0); y <= std::min(area.bottom, line.sortAt.height - 1); ++y) {
        for (int x = std::max(area.left, 0); x <= std::min(area.right, line.sortAt.width - 1);
             ++x) {
            count += line.sortAt.at(x, y) == ScannedLine::kUnknownSort ? 1 : 0;
        }
    }
    return count;
}

// What a cell shows of a box, in the upright image, with a pixel to spare for ink lost in the scan.
ocr::Box UprightArea(const ocr::Strip& strip, const ocr::Box& box, ocr::CellSize cell) {
    const int right = std::min(box.right, box.left + cell.width - 1);
    const int bottom = std::min(box.bottom, box.top + cell.height - 1);
    return {strip.lastColumn - right - 1, box.top - strip.firstRow - 1,
            strip.lastColumn - box.left + 1, bottom - strip.firstRow + 1};
}

struct Content {
    size_t sort = 0;
    float share = 0;
};

Content MainContent(const std::vector<int>& inBox, const std::vector<int>& inLine) {
    Content best;
    float second = 0;
    for (size_t sort = 0; sort < inBox.size(); ++sort) {
        const float share =
            static_cast<float>(inBox[sort]) / static_cast<float>(std::max(inLine[sort], 1));
        second = std::max(second, std::min(share, best.share));
        best = share > best.share ? Content{sort, share} : best;
    }
    return second < kSecondShare ? best : Content{};
}

bool IsOwn(const Repertoire& font, const Sort& sort) {
    return font.characters.find(sort.character) != std::string_view::npos &&
           font.sort(sort.character).face == sort.face;
}

int LabelOf(const Repertoire& font, const std::vector<Sort>& sorts,
            const std::vector<Content>& contents, const Content& content) {
    // No character's ink, also in a real line whose text is empty.
    if (content.share == 0 || content.sort >= sorts.size()) {
        return Example::kNoClass;
    }
    const Sort& sort = sorts[content.sort];
    if (!IsOwn(font, sort)) {
        return Example::kNoClass;
    }
    const bool pieced = sort.face->pieced.find(sort.character) != std::string::npos;
    const Content* largest = nullptr;
    for (const Content& other : contents) {
        if (other.sort == content.sort && (largest == nullptr || other.share > largest->share)) {
            largest = &other;
        }
    }
    return largest == &content && content.share >= (pieced ? kPieceShare : kWholeShare)
               ? static_cast<int>(font.characters.find(sort.character))
               : Example::kNoClass;
}

// OCR-A and OCR-B draw these alike, so a font that rejected the other's would doubt its own.
bool IsShared(const Repertoire& font, const Sort& sort) {
    constexpr std::string_view kAlike = "<+>X";
    return font.face != E13B && sort.face != &E13B() &&
           kAlike.find(sort.character) != std::string_view::npos &&
           font.characters.find(sort.character) != std::string_view::npos;
}

// Other print on the document, which must be read as "?". Half of it is the other fonts' own, so
// that the right font wins when all of them compete.
Sort ForeignSort(const Repertoire& font, Random& random) {
    for (;;) {
        const Repertoire& other = random.pick(kRepertoires);
        Sort sort = other.sort(random.pick(other.characters));
        if (random.chance(0.5F)) {
            const Typeface& face = random.chance(0.7F) ? OcrB() : OcrA();
            const auto index = static_cast<int>(random.below(face.cuts.size()));
            sort = {&face, std::next(face.cuts.begin(), index)->first,
                    random.uniform(0.65F, 1.15F)};
        }
        if (!IsOwn(font, sort) && !IsShared(font, sort)) {
            return sort;
        }
    }
}

std::vector<Sort> TrainingLine(const Repertoire& font, Random& random) {
    const bool cluttered = random.chance(0.25F);
    std::vector<Sort> sorts(kLineLength);
    for (Sort& sort : sorts) {
        if (cluttered && random.chance(0.7F)) {
            sort = random.chance(0.5F) ? ForeignSort(font, random) : Sort{};
        } else {
            sort = font.sort(random.chance(0.05F) ? ' ' : random.pick(font.characters));
        }
    }
    return sorts;
}

// Real E13B lines print a field, the amount above all, in another size and set higher or lower than
// the rest, and often end with a symbol, whose pieces the segmenter leaves apart there.
void AsRealLinesArePrinted(std::vector<Sort>& sorts, Random& random) {
    constexpr std::string_view kSymbols = ":;<=";
    if (random.chance(0.35F)) {
        const size_t length = 3 + random.below(6);
        const size_t first = random.below(sorts.size() - 2);
        const float size =
            random.chance(0.5F) ? random.uniform(0.7F, 0.92F) : random.uniform(1.08F, 1.3F);
        const float rise = random.normal(0, 2.5F);
        for (size_t i = first; i < std::min(first + length, sorts.size()); ++i) {
            sorts[i].size *= size;
            sorts[i].rise = rise;
        }
    }
    if (random.chance(0.3F) && sorts.back().face == &E13B()) {
        sorts.back().character = random.pick(kSymbols);
    }
}

} // namespace

void CutExamples(const Repertoire& font, ocr::CellSize cell, const std::vector<Sort>& sorts,
                 const ScannedLine& line, std::vector<Example>& examples) {
    const ocr::Strip strip = ocr::MakeStrip(line.view());
    ocr::BitImage bits = ocr::Ocr_Binarize(strip.view());
    ocr::Boxes boxes = ocr::Ocr_Segment(bits, cell);
    ocr::Ocr_FitBoxes(boxes, cell);
    std::erase_if(boxes, [&](const ocr::Box& box) {
        return box.deleted() || !ocr::IsClassifiable(box, cell);
    });

    const std::vector<int> inLine =
        CountPixels(line, sorts.size(), {0, 0, line.grey.width, line.grey.height});
    std::vector<Content> contents;
    std::vector<bool> unknown;
    for (const ocr::Box& box : boxes) {
        const ocr::Box area = UprightArea(strip, box, cell);
        const std::vector<int> inBox = CountPixels(line, sorts.size(), area);
        contents.push_back(MainContent(inBox, inLine));
        const int most = inBox.empty() ? 0 : *std::max_element(inBox.begin(), inBox.end());
        unknown.push_back(CountUnknown(line, area) > most);
    }
    std::vector<uint8_t> samples(static_cast<size_t>(cell.area()));
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (unknown[i]) {
            continue;
        }
        Example& example = examples.emplace_back();
        example.label = LabelOf(font, sorts, contents, contents[i]);
        ocr::Ocr_ExtractCell(bits, boxes[i], cell, samples);
        for (size_t pixel = 0; pixel < samples.size(); ++pixel) {
            example.ink.set(pixel, samples[pixel] != 0);
        }
    }
}

std::vector<Example> MakeExamples(const Repertoire& font, ocr::CellSize cell, size_t count,
                                  uint64_t firstSeed) {
    std::vector<Example> examples;
    examples.reserve(count + 2 * kLineLength);
    for (uint64_t seed = firstSeed; examples.size() < count; ++seed) {
        Random random(seed);
        std::vector<Sort> sorts = TrainingLine(font, random);
        const bool e13b = font.face == E13B;
        if (e13b) {
            AsRealLinesArePrinted(sorts, random);
        }
        const Wear wear = random.chance(0.1F) ? MildWear(random)
                          : e13b              ? RealPrint(random)
                                              : HardWear(random);
        CutExamples(font, cell, sorts, PrintAndScan(sorts, font.face().pitch, wear, random),
                    examples);
    }
    return examples;
}

} // namespace dov::fonts
