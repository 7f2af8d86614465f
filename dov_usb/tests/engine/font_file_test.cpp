/*
 * Builds font files byte by byte and checks what the parser, the search for the newest file and
 * the loader make of them. Words makes the numbers, Chunk frames them, and Record joins a header,
 * an input layer, one real layer, labels and an end chunk into a font. The parsing tests mix
 * damaged and sound records in one file and tell the survivors by their type number, so a record
 * that is to be told apart needs its own type.
 */
#include "recognition/engine/font_files.h"
#include "recognition/engine/font_record.h"
#include "support/files.h"

#include <gmock/gmock.h>

namespace dov::ocr {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// Each number takes two bytes, low byte first, and anything above 16 bits is cut off: -4 becomes
// FC FF.
std::string Words(const std::vector<int>& words) {
    std::string bytes;
    for (const int word : words) {
        bytes += {static_cast<char>(word), static_cast<char>(word >> 8)};
    }
    return bytes;
}

std::string Chunk(const std::string& tag, const std::string& body) {
    // The length counts its own two bytes and the tag as well, so a chunk with an empty body has
    // length 4. A tag in which the small letter comes first marks the other byte order, for which
    // the length bytes are swapped; the body is left as it is.
    std::string length = Words({static_cast<int>(body.size()) + 4});
    if (tag[0] == 'e') {
        std::swap(length[0], length[1]);
    }
    return tag + length + body;
}

// The defaults form a sound layer: two outputs over a cell of 2 by 1 need two biases and four
// weights, which are the six numbers, biases first. `count` is the number of biases. A test spoils
// one field and leaves the rest valid, so a rejection has one cause.
struct LayerFields {
    int flags = 0x0100; // The last layer.
    int width = 2;
    int height = 1;
    int step = 1;
    int planeMask = 0;
    int count = 2;
    std::vector<int> numbers{10, 20, 1, 2, 3, -4};

    [[nodiscard]] std::string body() const {
        return Words({flags, 0, 0, 0, width, height, 2, 1, step, step, planeMask, 0, 0, 0, count,
                      2}) +
               Words(numbers);
    }
};

// These constants are initialised from top to bottom, so each has to stay below the ones it is
// built from.
const std::string kEnd = Chunk("Ef", "");
// The first two bytes are skipped, and after them each label takes two bytes of which the first
// counts. This gives "AB".
const std::string kLabels = Chunk("Eo", "..A.B.");
const std::string kInputBody = LayerFields{.flags = 0, .numbers = {0, 0}}.body();
const std::string kInput = Chunk("Ed", kInputBody);
const std::string kLayer = Chunk("Ed", LayerFields{}.body());

std::string Header(char type, const std::string& tag = "En") {
    // After the type come the subtype 3, a name of exactly 16 bytes and a version padded with
    // zeros to 8. The s suffix is needed, as a plain literal would end at the first zero.
    return Chunk(tag, type + "\3sixteen letters.1.0\0\0\0\0\0"s);
}

std::string Record(char type, const LayerFields& layer = {}, const std::string& labels = kLabels) {
    return Header(type) + kInput + Chunk("Ed", layer.body()) + labels + kEnd;
}

std::vector<Font> Parse(const std::string& file) {
    return ParseFontFile(test::Bytes(file.begin(), file.end()));
}

std::vector<int> TypesOf(const std::vector<Font>& fonts) {
    std::vector<int> types;
    types.reserve(fonts.size());
    for (const Font& font : fonts) {
        types.push_back(font.id.type);
    }
    return types;
}

TEST(FontFile, GivesEveryField) {
    // The second record has no label chunk, and its two outputs get the digits "01" as labels.
    const std::vector<Font> fonts = Parse(Record(4) + Record(8, {}, ""));
    ASSERT_THAT(TypesOf(fonts), ElementsAre(4, 8));
    EXPECT_EQ(fonts[0].id.subtype, 3);
    EXPECT_EQ(fonts[0].name, "sixteen letters.");
    EXPECT_EQ(fonts[0].version, "1.0");
    EXPECT_EQ(fonts[0].cell.width, 2);
    // The input chunk does not count as a layer, so one remains of the two.
    ASSERT_EQ(fonts[0].layers.size(), 1U);
    EXPECT_THAT(fonts[0].layers[0].biases, ElementsAre(10, 20));
    EXPECT_THAT(fonts[0].layers[0].weights, ElementsAre(1, 2, 3, -4));
    EXPECT_EQ(fonts[0].labels, "AB");
    EXPECT_EQ(fonts[1].labels, "01");
}

TEST(FontFile, DamageEndsTheFileAndPaddingDoesNot) {
    // Four zero bytes stand for a chunk with neither tag nor length. The parser passes over them
    // between records and also accepts them in place of an end chunk.
    const std::string empty(4, '\0');
    const std::string third = Record(3);
    // Each case follows a sound record of type 1, so 1 heads each list. Where it stands alone,
    // parsing stopped at the damage and even a whole record behind it is lost. The header takes 30
    // bytes, so the cut at 50 falls inside the input chunk.
    const struct {
        const char* what;
        std::string rest;
        std::vector<int> types;
    } cases[] = {
        {"an empty chunk", empty + Record(2), {1, 2}},
        {"an empty chunk as the end", Header(2) + kInput + kLayer + empty + third, {1, 2, 3}},
        {"a chunk outside any record", kLabels + Record(2), {1, 2}},
        {"an end chunk with a body",
         Header(2) + kInput + kLayer + Chunk("Ef", "body") + third,
         {1, 2, 3}},
        {"no end chunk", Header(2) + kInput + kLayer, {1}},
        {"a body cut short", third.substr(0, 50), {1}},
        {"an unknown chunk", Chunk("Ex", "") + third, {1}},
        {"a known chunk below its minimum", Header(2) + Chunk("Ed", "..") + kEnd + third, {1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypesOf(Parse(Record(1) + c.rest)), c.types) << c.what;
    }
}

TEST(FontFile, AFontThatCannotBeRunSafelyIsDroppedAlone) {
    // Each row breaks one condition, and the sound record behind it must still load. 65535 by
    // 65535 outputs multiply to 4294836225, which is beyond a signed 32-bit int. The step of 0 is
    // paired with a plane mask because windows slide in such a layer.
    const std::pair<const char*, std::string> cases[] = {
        {"other byte order", Header(2, "eN") + Chunk("eD", kInputBody) + Chunk("eF", "")},
        {"no network", Header(2) + kLabels + kEnd},
        {"no last layer", Record(2, {.flags = 1})},
        {"a weight missing", Record(2, {.numbers = {10, 20, 1, 2, 3}})},
        {"a bias missing", Record(2, {.count = 1})},
        {"no outputs", Record(2, {.width = 0, .count = 0})},
        {"too many outputs", Record(2, {.width = 65535, .height = 65535})},
        {"a plane that does not exist", Record(2, {.planeMask = 2})},
        {"a window that does not move", Record(2, {.step = 0, .planeMask = 1})},
        {"a label missing", Record(2, {}, Chunk("Eo", "..A."))},
    };
    for (const auto& [what, record] : cases) {
        EXPECT_THAT(TypesOf(Parse(record + Record(1, {.planeMask = 1}))), ElementsAre(1)) << what;
    }
}

TEST(FontFile, TheHighestNumberBeforeTheDotIsTheNewest) {
    std::filesystem::create_directory("DovFont");
    const std::filesystem::path folder = Ocr_MakeFontFolder("dov_usb.dll");
    // None of these counts as a font set: no digits, a single digit, the number 00, or another
    // extension.
    for (const char* name : {"font.en", "9.en", "x00.en", "x9.en", "x99.txt"}) {
        test::WriteText(folder / name, "");
    }
    EXPECT_FALSE(Ocr_FindNewestFontFile(folder));
    EXPECT_FALSE(Ocr_FindNewestFontFile("missing"));

    // Just the two digits before the dot count, so a907 stands for 7 and not 907, and in d9x no
    // digit touches the dot. b12 and c12 tie, and b12 is taken; the extension may be in capitals.
    for (const char* name : {"a907.en", "b12.EN", "c12.en", "d9x.en"}) {
        test::WriteText(folder / name, "");
    }
    const FontSetFile newest = Ocr_FindNewestFontFile(folder).value_or(FontSetFile{});
    EXPECT_EQ(newest.path.filename(), "b12.EN");
    EXPECT_EQ(newest.number, 12U);
}

TEST(FontFile, LoadsAFileAPatternOrAFolder) {
    std::filesystem::create_directory("set");
    test::WriteText("set/a1.en", Record(1) + Record(2));
    test::WriteText("set/b1.en", Record(4));
    test::WriteText("set/b2.txt", Record(8));
    // The counts are fonts, not files. A pattern also takes b2.txt, which makes 1 + 1, while a
    // folder takes the .en files alone, which makes 2 + 1. An empty path loads nothing.
    for (const auto& [path, count] : {std::pair{"set/a1.en", 2U},
                                      {"set/b?.*", 2U},
                                      {"set/", 3U},
                                      {"set/c1.en", 0U},
                                      {"", 0U}}) {
        Engine engine;
        EXPECT_EQ(Ocr_LoadFonts(engine, path), count > 0) << path;
        EXPECT_EQ(Ocr_GetFontCount(engine), count) << path;
        // The fonts are numbered from 0, so `count` is the first index without a font.
        EXPECT_FALSE(Ocr_GetFontInfo(engine, count));
    }
}

} // namespace
} // namespace dov::ocr
