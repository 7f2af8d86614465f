/*
 * Tests line reading from font selection to finished text with artificial characters. HoleFont
 * builds a one-layer network and Read paints a line image to the same geometry, so changing the
 * square, the hole row or the cell affects both. An Engine keeps its selected font and its last
 * image between calls, which is why the order of selecting, reading and freeing matters in these
 * tests.
 */
#include "recognition/engine/engine.h"

#include <gmock/gmock.h>

namespace dov::ocr {
namespace {

// The test's characters are black squares with one hole, whose place is the shape's number.
constexpr int kSide = 10;
constexpr int kHoleRow = 4;
constexpr CellSize kCell{12, 12}; // A blank for each 18 columns.
constexpr int kRows = 20;

// Reads shape n as labels[n], and does not know the shapes whose label is a dot.
Font HoleFont(FontId id, const std::string& labels, int16_t confidence = 16384) {
    // Output n starts from its bias and loses heavily if there is ink where shape n has its hole.
    // Just the shape with a hole at that place keeps the output high. The lowest bias, used for a
    // dot, holds an output down whatever the picture shows.
    Layer layer{.output = {static_cast<int>(labels.size()), 1}};
    for (size_t shape = 0; shape < labels.size(); ++shape) {
        layer.biases.push_back(labels[shape] == '.' ? int16_t{-32768} : confidence);
        // Growing the vector fills it with zeros, so one weight in each block of 144 counts. Shape
        // 2 uses row 4, column 3 of its block.
        layer.weights.resize((shape + 1) * kCell.area());
        layer.weights[shape * kCell.area() + kHoleRow * kCell.width + 1 + shape] = -32768;
    }
    return {.id = id, .name = labels, .cell = kCell, .layers = {layer}, .labels = labels};
}

Engine EngineWith(const std::vector<Font>& fonts) {
    Engine engine;
    for (const Font& font : fonts) {
        EXPECT_TRUE(Ocr_AddFont(engine, font));
    }
    return engine;
}

// `shapes` is in scanning order, so the text comes out the other way round.
std::string Read(Engine& engine, const std::string& shapes, int pitch = 16) {
    const int width = 30 + pitch * static_cast<int>(shapes.size());
    // The image is stored column by column, 20 samples each, with 255 as white paper. The sample
    // at column x and row y is at x * kRows + y.
    std::vector<uint8_t> samples(width * kRows, 255);
    for (int left = 20; const char shape : shapes) {
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                samples[(left + x) * kRows + 5 + y] =
                    y == kHoleRow && x == 1 + shape - '0' ? 255 : 0;
            }
        }
        left += pitch;
    }
    const LineImage image{samples.data(), width, kRows};
    // A readable image without characters gives an empty string, so a failure needs a text of its
    // own.
    return Ocr_ReadLine(engine, &image).value_or("failed");
}

TEST(Engine, SelectsExactFontsAndSubstitutes) {
    const Font a = HoleFont({8, 1}, "a");
    const Font b = HoleFont({8, 2}, "b");
    const Font exact = HoleFont({2, 0}, "c");
    // With no flags just the exact font will do. Flag 1 alone prefers a substitute even when the
    // exact font is loaded; with flag 2 the exact font comes first and a substitute serves when it
    // is absent. Type 15 is taken as it stands, provided some font is loaded.
    const struct {
        std::vector<Font> fonts;
        FontId wanted;
        unsigned flags;
        std::optional<FontId> taken;
    } cases[] = {
        {{a, exact}, {2, 0}, 0, exact.id}, {{a, exact}, {2, 0}, 1, a.id},
        {{a, exact}, {2, 0}, 2, exact.id}, {{a, exact}, {2, 0}, 3, exact.id},
        {{a, b}, {2, 0}, 2, b.id},         {{a, b}, {2, 0}, 0, {}},
        {{a, b}, {2, 1}, 3, {}},           {{HoleFont({6, 0}, "d")}, {4, 0}, 1, FontId{6, 0}},
        {{a}, {15, 0}, 0, FontId{15, 0}},  {{}, {15, 0}, 0, {}},
    };
    for (const auto& c : cases) {
        Engine engine = EngineWith(c.fonts);
        const bool selected = Ocr_SelectFont(engine, c.wanted, c.flags);
        EXPECT_EQ(selected ? std::optional(engine.selected) : std::nullopt, c.taken) << &c - cases;
    }
}

TEST(Engine, ReadsBackwardsWithBlanksAndRejects) {
    Engine engine = EngineWith({HoleFont({1, 0}, "ABC")});
    EXPECT_EQ(Read(engine, ""), "");
    // Shape 5 has no output in this font and becomes a question mark. Shapes 0, 1, 5, 2 read A, B,
    // ?, C in scanning order, which is reversed in the text.
    EXPECT_EQ(Read(engine, "0152"), "C?BA");
    EXPECT_EQ(Read(engine, "01", 18), "BA");
    // The first blank appears between a pitch of 18 and one of 19 columns, and 45 columns give two
    // blanks, not three.
    EXPECT_EQ(Read(engine, "01", 19), "B A");
    EXPECT_EQ(Read(engine, "01", 45), "B  A");
    // 256 characters are scanned but the text ends at 255. The one lost is the last scanned, which
    // would have stood first as B.
    EXPECT_EQ(Read(engine, std::string(255, '0') + "1"), std::string(255, 'A'));
}

TEST(Engine, ReadsTheLastImageAgainButNeverAnOlderOne) {
    Engine engine = EngineWith({HoleFont({1, 0}, "AB"), HoleFont({2, 0}, "12")});
    EXPECT_EQ(Ocr_ReadLine(engine, nullptr), std::nullopt);
    ASSERT_TRUE(Ocr_SelectFont(engine, {1, 0}, 0));
    EXPECT_EQ(Read(engine, "001"), "BAA");
    ASSERT_TRUE(Ocr_SelectFont(engine, {2, 0}, 0));
    EXPECT_EQ(Ocr_ReadLine(engine, nullptr), "211");

    // One row above the limit of 128 is enough to refuse the image. The refusal also drops the
    // kept one, so the next call without an image fails instead of returning the earlier line.
    const std::vector<uint8_t> samples(10 * 129);
    const LineImage tooHigh{samples.data(), 10, 129};
    EXPECT_EQ(Ocr_ReadLine(engine, &tooHigh), std::nullopt);
    EXPECT_EQ(Ocr_ReadLine(engine, nullptr), std::nullopt);

    Ocr_Free(engine);
    EXPECT_EQ(Read(engine, "0"), "failed");
}

TEST(Engine, GenericModeLocksOntoAFamilyAfterSixCharacters) {
    // Shape 0 is OCR-A's best, though OCR-B knows it too; shapes 1 and 2 belong to the OCR-B
    // family.
    Engine engine = EngineWith(
        {HoleFont({1, 0}, "A.."), HoleFont({2, 0}, "01.", 8192), HoleFont({8, 0}, "..Z")});
    // The first row has five characters of the OCR-B family between the zeros, one short of a
    // lock, so both zeros stay A. The second has six: the line is read again and both become 0.
    // Without the restart the first scanned zero remains A and the one after the lock becomes 0;
    // without the lock both remain A.
    const struct {
        unsigned flags;
        const char* shapes;
        const char* text;
    } cases[] = {
        {0, "0121210", "A1Z1Z1A"},
        {0, "01212120", "0Z1Z1Z10"},
        {kSelectNoRestart, "01212120", "0Z1Z1Z1A"},
        {kSelectNoLock, "01212120", "AZ1Z1Z1A"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Ocr_SelectFont(engine, kGenericMode, c.flags));
        EXPECT_EQ(Read(engine, c.shapes), c.text);
    }
}

TEST(Engine, AnXOfTypeSixHandsTheRestOfTheLineToTypeEight) {
    Engine engine =
        EngineWith({HoleFont({6, 0}, "0X"), HoleFont({8, 0}, "AB"), HoleFont({4, 0}, "0X")});
    ASSERT_TRUE(Ocr_SelectFont(engine, {6, 0}, 0));
    // In scanning order this gives 0 and X from type 6, then A and B from type 8. Type 4 has the
    // same labels but does not hand over.
    EXPECT_EQ(Read(engine, "0101"), "BAX0");
    ASSERT_TRUE(Ocr_SelectFont(engine, {4, 0}, 0));
    EXPECT_EQ(Read(engine, "0101"), "X0X0");
}

} // namespace
} // namespace dov::ocr
