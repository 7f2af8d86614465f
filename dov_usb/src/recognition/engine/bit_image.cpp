#include "recognition/engine/bit_image.h"

#include <array>

namespace dov::ocr {
namespace {

// The running level settles at eight times the local mean grey.
constexpr unsigned kStartLevel = 8 * 127;
constexpr unsigned kDarkLevel = 8 * 48;

// level * 224 / 2048 is seven eighths of the local mean.
bool IsInk(unsigned sample, unsigned level) {
    return level < kDarkLevel || sample < level * 224 / 2048;
}

} // namespace

BitImage Ocr_Binarize(const LineImage& image) {
    const auto width = static_cast<size_t>(image.width);
    const auto height = static_cast<size_t>(image.height);
    BitImage bits{std::vector<BitColumn>(width), image.height};

    std::array<unsigned, kMaxRows> rowLevel{};
    rowLevel.fill(kStartLevel);
    unsigned level = kStartLevel;
    for (size_t x = 0; x < width; ++x) {
        const uint8_t* samples = image.samples + x * height;
        for (size_t step = 0; step < height; ++step) {
            // Down one column and up the next, so that the level always comes from a neighbour.
            const size_t y = x % 2 == 0 ? step : height - 1 - step;
            level = (level - level / 8 + samples[y] + rowLevel[y]) / 2;
            rowLevel[y] = level;
            if (IsInk(samples[y], level)) {
                bits.columns[x][y] = true;
            }
        }
    }
    return bits;
}

} // namespace dov::ocr
