// The installed fonts on lines that they were not trained on, and the time that a line takes.
#include "line_speed.h"
#include "print/real_score.h"
#include "recognition/engine/font_files.h"
#include "support/files.h"
#include "support/goals.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>

namespace dov::fonts {
namespace {

constexpr int kCharacters = 100'000;

void HoldAccuracy(ocr::Engine& engine, const Repertoire& font, test::Goals& goals) {
    const std::string name =
        "type " + std::to_string(font.type) + " (" + std::string(font.name) + ")";
    const Score mild = ScoreFont(engine, font, MildWear, kCharacters);
    goals.AtLeast(name + ", % right", mild.percent(mild.right), 99.5);
    goals.AtMost(name + ", % misread", mild.percent(mild.misread), 0.05);
    std::printf("    mild wear: %s\n    hard wear: %s\n", mild.describe().c_str(),
                ScoreFont(engine, font, HardWear, kCharacters / 4).describe().c_str());
}

// Held-out lines whose text is not what they show, found by looking at each misread: the fonts
// read them as printed, and what counts as misread there is the text's error.
constexpr std::array<std::string_view, 2> kWrongTexts{"reallife_gi_1200254312-0",
                                                      "reallife_gi_1200254373-0"};

// Real scanned lines, when a folder of them is named: only those that trained no font.
void HoldRealAccuracy(ocr::Engine& engine, test::Goals& goals) {
    const std::optional<std::filesystem::path> folder = RealLinesFolder();
    if (!folder) {
        std::printf("real E13B lines: not measured; set %s to their folder\n", kRealLinesVariable);
        return;
    }
    const std::vector<RealLine> lines = LoadRealLines(*folder, Lines::HeldOut, std::cerr);
    std::vector<RealLine> wrongTexts;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(wrongTexts),
                 [](const RealLine& line) {
                     return std::find(kWrongTexts.begin(), kWrongTexts.end(), line.name) !=
                            kWrongTexts.end();
                 });
    for (const uint8_t type : {ocr::kFontE13B, ocr::kFontE13BThenOcrB}) {
        const RealScore real = ScoreRealLines(engine, type, lines);
        const int textErrors = ScoreRealLines(engine, type, wrongTexts).score.misread;
        const std::string name = "type " + std::to_string(type) + " on held-out real lines";
        goals.AtLeast(name + ", % right", real.score.percent(real.score.right), 95);
        goals.AtMost(name + ", % misread, errors of the texts left out",
                     real.score.percent(real.score.misread - textErrors), 0.1);
        goals.AtMost(name + ", % read as ?, strays included",
                     real.score.percent(real.score.rejected + real.score.strays), 1.5);
        std::printf("    %s\n    misreads that are errors of the texts: %d\n",
                    real.describe().c_str(), textErrors);
    }
}

// The line lies in a strip of a cheque's whole length and the engine's whole height, and the page
// is of the same paper, with a line of print every inch. The page is left beside the bench for the
// builds that cannot print it.
void HoldSpeed(ocr::Engine& engine, test::Goals& goals) {
    Random random(kFirstScoringSeed);
    const ScannedLine line =
        PrintAndScan(SetText(E13B(), bench::kTimedLine), E13B().pitch, {.noise = 2}, random);
    Plane<uint8_t> page(1400, 864);
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const int row = y % 200 - 40;
            const bool printed = x < line.grey.width && row >= 0 && row < line.grey.height;
            page.at(x, y) = printed ? line.grey.at(x, row)
                                    : static_cast<uint8_t>(random.normal(Wear{}.paper, 2));
        }
    }
    bench::SavePage(page, test::BinFolder() / bench::kTimedPageFile);
    bench::HoldLineSpeed(engine, page, goals);
}

} // namespace
} // namespace dov::fonts

int main() {
    using namespace dov;
    ocr::Engine engine;
    if (!ocr::Ocr_LoadFonts(engine, test::BinFolder() / "DovFont" / "")) {
        std::puts("no fonts are installed");
        return EXIT_FAILURE;
    }
    test::Goals goals;
    for (const fonts::Repertoire& font : fonts::kRepertoires) {
        fonts::HoldAccuracy(engine, font, goals);
    }
    fonts::HoldRealAccuracy(engine, goals);
    fonts::HoldSpeed(engine, goals);
    return goals.exitCode();
}
