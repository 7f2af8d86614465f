#include "train/font_set.h"

#include "train/perceptron.h"

namespace dov::fonts {
namespace {

constexpr std::string_view kVersion = "3.0";
constexpr int kEpochs = 12;

// The cell also sets the segmenter's limits. These sizes lose the fewest characters there: a
// smaller cell drops heavy print as too large, and a larger one drops E13B's dash as too small.
ocr::CellSize CellOf(const Repertoire& font) {
    return font.face == E13B ? ocr::CellSize{19, 25} : ocr::CellSize{18, 24};
}

// A layer's biases and weights share one chunk of less than 64 KiB.
int WidestLayer(int inputs) {
    constexpr int kNumbers = (65535 - sizeof(ocr::NetworkChunk)) / sizeof(int16_t);
    return kNumbers / (inputs + 1);
}

} // namespace

ocr::Font TrainFont(const Repertoire& font, size_t examples,
                    const std::vector<LabelledLine>& realLines) {
    const ocr::CellSize cell = CellOf(font);
    const uint64_t seed = uint64_t{font.type} << 32;
    const bool real = font.face == E13B && !realLines.empty();
    const auto fromReal = real ? static_cast<size_t>(kRealShare * static_cast<float>(examples)) : 0;
    std::vector<Example> taught = MakeExamples(font, cell, examples - fromReal, seed);
    const std::vector<Example> realExamples = RealExamples(font, cell, realLines, fromReal, seed);
    taught.insert(taught.end(), realExamples.begin(), realExamples.end());
    const Schedule schedule{{WidestLayer(cell.area()), 192, 96}, kEpochs, seed};
    return {.id = {font.type, 0},
            .name = std::string(font.name),
            .version = std::string(kVersion),
            .cell = cell,
            .layers = TrainLayers(cell, static_cast<int>(font.characters.size()), schedule,
                                  std::move(taught)),
            .labels = std::string(font.characters)};
}

} // namespace dov::fonts
