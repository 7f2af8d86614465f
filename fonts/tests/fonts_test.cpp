#include "print/real_score.h"
#include "recognition/engine/font_files.h"
#include "recognition/engine/network.h"
#include "support/files.h"
#include "train/font_set.h"
#include "train/perceptron.h"

#include <gmock/gmock.h>

#include <sstream>

namespace dov::fonts {
namespace {

using testing::HasSubstr;

ocr::Engine InstalledFonts(const char* folder = "DovFont") {
    ocr::Engine engine;
    EXPECT_TRUE(ocr::Ocr_LoadFonts(engine, test::BinFolder() / folder / ""));
    return engine;
}

ScannedLine Print(const std::vector<Sort>& sorts, float pitch,
                  const Wear& wear = {.spread = 0.2F}) {
    Random random(kFirstScoringSeed);
    return PrintAndScan(sorts, pitch, wear, random);
}

void WriteBmp(const std::string& file, const Plane<uint8_t>& grey) {
    const int stride = (grey.width + 3) / 4 * 4;
    const int start = 54 + 256 * 4;
    test::Bytes bytes{'B', 'M'};
    const auto put = [&](int value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    };
    for (const int field : {start + stride * grey.height, 0, start, 40, grey.width, grey.height,
                            8 << 16 | 1, 0, 0, 0, 0, 0, 0}) {
        put(field);
    }
    for (int level = 0; level < 256; ++level) {
        put(level * 0x010101);
    }
    for (int y = grey.height - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) {
            bytes.push_back(grey.nearest(x, y));
        }
    }
    test::WriteBytes(file, bytes);
}

TEST(FontSet, ReadsEveryCharacterByTypeAndInGenericMode) {
    ocr::Engine engine = InstalledFonts("DOVFont");
    for (const Repertoire& font : kRepertoires) {
        std::string text(font.characters);
        std::erase(text, 'X'); // Type 6's has a test of its own.
        text += " 0123456789";
        const ScannedLine line = Print(SetText(font.face(), text), font.face().pitch);
        EXPECT_EQ(ocr::ReadUprightLine(engine, font.type, line.view()), text) << font.name;
        EXPECT_EQ(ocr::ReadUprightLine(engine, ocr::kFontAny, line.view()), text) << font.name;
    }
}

// Training decides the weights, but the generator alone decides each network's shape: a set that
// was not made again after the generator changed shows here, without training it for real.
TEST(FontSet, IsShapedAsTheGeneratorMakesIt) {
    const auto shape = [](const ocr::Font& font) {
        std::vector<std::tuple<int, int, size_t, size_t>> layers;
        for (const ocr::Layer& layer : font.layers) {
            layers.emplace_back(layer.output.width, layer.output.height, layer.biases.size(),
                                layer.weights.size());
        }
        return std::tuple(font.id.type, font.id.subtype, font.name, font.version, font.labels,
                          font.cell.width, font.cell.height, layers);
    };
    const ocr::Engine engine = InstalledFonts();
    ASSERT_EQ(ocr::Ocr_GetFontCount(engine), kRepertoires.size());
    for (size_t i = 0; i < kRepertoires.size(); ++i) {
        EXPECT_EQ(shape(*engine.fonts[i]), shape(TrainFont(kRepertoires[i], 256)))
            << kRepertoires[i].name;
    }
}

TEST(FontSet, TypeSixReadsOcrBLeftOfItsX) {
    std::vector<Sort> sorts = SetText(OcrB(), "AB42X");
    for (const Sort& sort : SetText(E13B(), ":345<6")) {
        sorts.push_back(sort);
    }
    ocr::Engine engine = InstalledFonts();
    const ScannedLine line = Print(sorts, E13B().pitch);
    EXPECT_EQ(ocr::ReadUprightLine(engine, 6, line.view()), "AB42X:345<6");
    EXPECT_EQ(ocr::ReadUprightLine(engine, 4, line.view()), "?????:345<6");
}

TEST(FontSet, ScribblesAreNotDigits) {
    ocr::Engine engine = InstalledFonts();
    const std::string text =
        ocr::ReadUprightLine(engine, 4, Print(std::vector<Sort>(200), 40).view()).value_or("");
    EXPECT_GT(std::count(text.begin(), text.end(), '?'), 40);
    EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
}

TEST(Score, TellsTheKindsOfErrorApart) {
    Score score;
    score.add("0123 456789", "0?23456 89?");
    score.add("0123456789", "01823457789");
    EXPECT_EQ(std::tuple(score.printed, score.right, score.rejected, score.misread, score.lost,
                         score.strays),
              std::tuple(20, 17, 1, 2, 1, 1));
}

// As the real lines come: 1.6 times larger than at 200 dpi, on white.
Plane<uint8_t> Enlarged(const Plane<uint8_t>& grey) {
    constexpr float kScale = 1.6F;
    Plane<uint8_t> large(static_cast<int>(grey.width * kScale),
                         static_cast<int>(grey.height * kScale));
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            const int value =
                grey.nearest(static_cast<int>(x / kScale), static_cast<int>(y / kScale));
            large.at(x, y) = static_cast<uint8_t>(value > 128 ? 255 : 0);
        }
    }
    return large;
}

TEST(RealLines, AreScoredOnTheHeldOutOnesWithTheStepThatLostEachCharacter) {
    std::filesystem::create_directory("lines");
    const auto write = [](const std::string& name, const Plane<uint8_t>& large,
                          const std::string& text) {
        WriteBmp("lines/" + name + ".bmp", large);
        test::WriteBytes("lines/" + name + ".gt.txt", test::Bytes(text.begin(), text.end()));
    };
    const auto line = [](std::string_view text) {
        return Enlarged(Print(SetText(E13B(), text), E13B().pitch).grey);
    };
    write("line10-0", line(":012: 34=56<789"), "A012A 34D56C789\n");
    // A bar joins two digits into a box too large for a character.
    Plane<uint8_t> joined = line("1234");
    for (int y = 36; y < 40; ++y) {
        for (int x = 98; x < 139; ++x) {
            joined.at(x, y) = 0;
        }
    }
    write("line20-0", joined, "1234");
    write("line30-0", line("5678"), "5698");
    // Lines that train the fonts are not scored, nor one whose text E13B cannot print.
    write("line11-0", line("5678"), "0000");
    write("line40-0", line("5678"), "56X8");

    std::stringstream errors;
    const std::vector<RealLine> lines = LoadRealLines("lines", Lines::HeldOut, errors);
    EXPECT_EQ(errors.str(), "line40-0: the text has a character that E13B lacks\n");
    ocr::Engine engine = InstalledFonts();
    const RealScore result = ScoreRealLines(engine, ocr::kFontE13B, lines);
    EXPECT_EQ(std::tuple(result.lines, result.score.printed, result.score.right,
                         result.score.misread, result.score.rejected, result.score.lost),
              std::tuple(3, 22, 19, 1, 0, 2));
    EXPECT_EQ(result.lostCauses,
              (std::map<std::string, int>{{"refinement: larger than a cell allows", 2}}));
}

// Lines of one cheque, of one text or of one bank's or account's number fall on one side, by the
// first of them; a shorter number, or a text of blanks, joins nothing.
TEST(RealLines, AreHeldOutByChequeTextAndLongNumber) {
    const std::vector<NamedText> lines{
        {"a10-0", ":11112222: 1"},                         // held out by its number
        {"a11-0", ":11112222: 2"},                         // the same bank
        {"a12-0", "555"},                                  // the same text as a20-1's
        {"a20-0", "999"},                                  // a20-1's cheque
        {"a20-1", "555"},          {"a21-0", "1234567 8"}, // seven digits in a row join nothing
        {"a27-0", "1234567 9"},    {"a30-0", " "},         {"a31-0", " "},
    };
    EXPECT_EQ(HeldOutLines(lines),
              (std::vector<bool>{true, true, false, false, false, false, true, true, false}));
}

// A folder of real lines that holds one, with its own text, labelled by the installed fonts.
struct OneRealLine {
    OneRealLine(const Plane<uint8_t>& image, const std::string& text) {
        std::filesystem::create_directory("lines");
        WriteBmp("lines/line11-0.bmp", image);
        test::WriteBytes("lines/line11-0.gt.txt", test::Bytes(text.begin(), text.end()));
        std::stringstream errors;
        lines = LoadRealLines("lines", Lines::Training, errors);
        EXPECT_EQ(lines.size(), 1U) << errors.str();
        ocr::Engine engine = InstalledFonts();
        labelled = LabelLines(engine, ocr::kFontE13B, lines);
    }
    std::vector<RealLine> lines;
    std::vector<LabelledLine> labelled; // points into `lines`
};

// Each printed character teaches its own class once in the plain scan; a character of the text
// that the line lacks teaches nothing.
TEST(Training, ARealLineTeachesEachCharacterFromTheBoxReadForIt) {
    const OneRealLine real(Enlarged(Print(SetText(E13B(), ";012; 34=5"), E13B().pitch).grey),
                           "B012B 34D56");
    const Repertoire& font = kRepertoires[0];
    std::string taught;
    for (const Example& example : RealExamples(font, {19, 25}, real.labelled, 1, 0)) {
        if (example.label != Example::kNoClass) {
            taught += font.characters[static_cast<size_t>(example.label)];
        }
    }
    std::sort(taught.begin(), taught.end());
    EXPECT_EQ(taught, "012345;;=");
}

// A line whose text holds no character: whatever its ink shows is taught as no character.
TEST(Training, InkOfALineWithABlankTextIsTaughtAsNoCharacter) {
    const OneRealLine real(Enlarged(Print(SetText(E13B(), "0123"), E13B().pitch).grey), " \n");
    const std::vector<Example> examples =
        RealExamples(kRepertoires[0], {19, 25}, real.labelled, 1, 0);
    EXPECT_THAT(examples, testing::Not(testing::IsEmpty()));
    for (const Example& example : examples) {
        EXPECT_EQ(example.label, Example::kNoClass);
    }
}

// Two bars, each wider than a cell allows: the segmenter drops both, so all four characters are
// lost and their ink teaches nothing.
TEST(Training, LinesWhoseCharactersWereAllLostTeachNothingAndTrainingEnds) {
    Plane<uint8_t> bars(200, 80, 255);
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 180; ++x) {
            bars.at(x, y) = x < 95 || x >= 105 ? 0 : 255;
        }
    }
    const OneRealLine real(bars, "1234");
    EXPECT_THAT(RealExamples(kRepertoires[0], {19, 25}, real.labelled, 100, 0), testing::IsEmpty());
}

TEST(DovFonts, ReadPrintsALineForEachImage) {
    WriteBmp("grey.bmp", Print(SetText(E13B(), ":012: 34=56<789"), 25).grey);
    WriteBmp("bilevel.bmp", Print(SetText(E13B(), ";9876;543"), 25, {.threshold = 0.45F}).grey);
    WriteBmp("high.bmp", Plane<uint8_t>(100, 129, 255));

    test::ProgramResult result =
        test::RunProgram("dov_fonts", "read --type 4 grey.bmp bilevel.bmp");
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.output, ":012: 34=56<789\n;9876;543\n");

    result = test::RunProgram("dov_fonts", "read --type 4 high.bmp missing.bmp bilevel.bmp");
    EXPECT_FALSE(result.succeeded);
    EXPECT_THAT(result.output, AllOf(HasSubstr("high.bmp: "), HasSubstr("missing.bmp: "),
                                     HasSubstr(";9876;543\n")));
}

TEST(DovFonts, TrainingIsRepeatable) {
    for (const std::string file : {"a.en", "b.en"}) {
        ASSERT_TRUE(
            test::RunProgram("dov_fonts", "train --type 2 --examples 256 " + file).succeeded);
    }
    EXPECT_EQ(test::ReadBytes("a.en"), test::ReadBytes("b.en"));
    ocr::Engine engine;
    EXPECT_TRUE(ocr::Ocr_LoadFonts(engine, "a.en") && ocr::Ocr_SelectFont(engine, {2, 0}, 0));
}

// Training only reads the folder of real lines, also when told to write its fonts there.
TEST(DovFonts, TrainingNeverWritesIntoTheFolderOfRealLines) {
    std::filesystem::create_directories("lines/deeper");
    const std::string text = "1234";
    test::WriteBytes("lines/line11-0.gt.txt", test::Bytes(text.begin(), text.end()));
    // The type, which decides whether the lines are read at all, and the file to write.
    for (const auto& [type, file] :
         std::vector<std::pair<int, std::string>>{{4, "lines/codeline03.en"},
                                                  {4, "lines/deeper/../x.en"},
                                                  {4, "lines/deeper/x.en"},
                                                  {2, "lines/x.en"}}) {
        const test::ProgramResult result =
            test::RunProgram("dov_fonts", "train --type " + std::to_string(type) +
                                              " --examples 64 --lines lines/ " + file);
        EXPECT_FALSE(result.succeeded) << file;
        EXPECT_THAT(result.output, HasSubstr("will not write " + file)) << file;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("lines")) {
        left.push_back(entry.path().generic_string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"lines/deeper", "lines/line11-0.gt.txt"}));
}

TEST(Training, TheIntegerNetworkReadsWhatWasSureAndRejectsTheRest) {
    // Pixel 0 means A and pixel 1 B; pixel 2 is no character, and pixel 3 is A only 3 times in 4.
    std::vector<Example> examples(1024);
    for (size_t i = 0; i < examples.size(); ++i) {
        examples[i].ink.set(i % 4);
        examples[i].label = std::array{0, 1, Example::kNoClass, i % 16 == 3 ? 1 : 0}[i % 4];
    }
    const ocr::Font font{.cell = {4, 1}, .layers = TrainLayers({4, 1}, 2, {{16}, 400}, examples)};
    std::string text;
    for (size_t pixel = 0; pixel < 4; ++pixel) {
        std::vector<uint8_t> work(ocr::NetworkSize(font));
        work[pixel] = ocr::kInkSample;
        text += ocr::Ocr_EvaluateOutputs(ocr::RunNetwork(font, work), "AB").character;
    }
    EXPECT_EQ(text, "AB??");
}

} // namespace
} // namespace dov::fonts
