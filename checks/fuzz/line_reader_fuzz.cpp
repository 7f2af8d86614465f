// Any image through the engine and the installed fonts: the read must end, within its bounds.
#include "recognition/engine/font_files.h"
#include "support/files.h"

#include <array>
#include <cstdlib>

using namespace dov::ocr;

namespace {

constexpr size_t kMaxWidth = 1500;

Engine InstalledFonts() {
    Engine engine;
    if (!Ocr_LoadFonts(engine, dov::test::BinFolder() / "DovFont" / "")) {
        std::abort();
    }
    return engine;
}

// Five bytes a rectangle, each placed after the one before it. Bytes taken as samples hardly ever
// make the character-sized boxes that the later steps work on.
std::vector<uint8_t> PaintRectangles(std::span<const uint8_t> bytes, size_t height) {
    std::vector<uint8_t> samples;
    for (size_t left = 0; bytes.size() >= 5 && left < kMaxWidth; bytes = bytes.subspan(5)) {
        left += bytes[0] % 32U;
        const size_t right = left + bytes[1] % 32U;
        const size_t top = bytes[2] % height;
        const size_t rows = std::min<size_t>(bytes[3], height - top);
        samples.resize(std::max(samples.size(), (right + 5) * height), 255);
        for (size_t x = left; x <= right; ++x) {
            std::fill_n(&samples[x * height + top], rows, bytes[4]);
        }
    }
    return samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Engine kFonts = InstalledFonts();
    constexpr std::array<uint8_t, 6> kTypes{1, 2, 4, 6, 8, 15};
    if (size < 3 || data[0] == 0) {
        return 0;
    }
    const int height = data[0];
    const std::span<const uint8_t> bytes(data + 3, size - 3);
    const std::vector<uint8_t> samples = data[1] % 2 == 0 ? PaintRectangles(bytes, data[0])
                                                          : std::vector(bytes.begin(), bytes.end());
    const LineImage image{samples.data(), static_cast<int>(samples.size()) / height, height};

    Engine engine = kFonts;
    Ocr_SelectFont(engine, {kTypes[data[1] / 2 % kTypes.size()], 0}, data[2]);
    const auto text = Ocr_ReadLine(engine, &image);
    if (text.has_value() != (height <= kMaxRows) || text.value_or("").size() > kMaxTextLength) {
        std::abort();
    }
    return 0;
}
