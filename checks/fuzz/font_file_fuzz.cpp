// Any bytes as a font file: whatever loads must be safe to read a line with.
#include "recognition/engine/engine.h"
#include "recognition/engine/font_record.h"
#include "recognition/engine/network.h"

#include <cstdlib>

using namespace dov::ocr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine engine;
    for (Font& font : ParseFontFile({data, size})) {
        // A line shows a font only the boxes that suit its cell, so each is also run directly.
        std::vector<uint8_t> work(NetworkSize(font), kInkSample);
        Ocr_EvaluateOutputs(RunNetwork(font, work), font.labels);
        if (!Ocr_AddFont(engine, std::move(font))) {
            std::abort();
        }
    }

    constexpr int kColumns = 90;
    constexpr int kRows = 10;
    std::vector<uint8_t> samples;
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            samples.push_back(x % 10 >= 6 && y >= 3 && y < 7 ? 0 : 255);
        }
    }
    const LineImage line{samples.data(), kColumns, kRows};
    Ocr_ReadLine(engine, &line);
    for (size_t i = 0; Ocr_SelectFontByIndex(engine, i); ++i) {
        Ocr_ReadLine(engine, &line);
    }
    return 0;
}
