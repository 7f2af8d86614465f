// Codeline texts and file names.
#include "documents/codeline_text.h"
#include "images/file_names.h"

#include <gmock/gmock.h>

namespace dov::usb {
namespace {

// Without combining, the reading with more characters wins, not counting rejects and blanks but
// counting the reader's tag: E1?3 has 3 against 4 for 1234, so the host's is taken. A tie also
// goes to the host. Combining puts a tab between the two, unless neither has anything.
TEST(CodelineText, MergesTheReadersAndTheHostsReadings) {
    const struct {
        const char *reader, *host;
        bool combined;
        const char* text;
    } cases[] = {
        {"", "", false, "-"},
        {"E123", "", false, "E123"},
        {"E1?3", "1234", false, "o1234"},
        {"E123", "12?4", false, "E123"},
        {"E123", "1234", false, "o1234"},  // a tie
        {"E123", "1 2  3", false, "E123"}, // blanks do not count
        {"E1234567?", "123", false, "E1234567?"},
        {"-", "", true, "-"},
        {"E123", "", true, "E123\t"},
        {"-", "456", true, "-\to456"},
    };
    // Shared by all the cases, so each call has to replace the text left by the one before.
    std::string merged;
    for (const auto& [reader, host, combined, text] : cases) {
        EXPECT_EQ(MergeReadings(reader, host, combined, merged), DOV_ST_OK);
        EXPECT_EQ(merged, text);
    }
    // 1021 characters, the tab, the tag o and the 4 make 1024, which is too long.
    EXPECT_EQ(MergeReadings(std::string(1021, 'E'), "4", true, merged), DOV_ST_BAD_VALUE);
}

// For 0x8A the length of the f segment decides: at 69 characters it loses even to b?, which has a
// reject, and at 70 it wins even over b1, which has none. Segments with nothing but their letter
// count as empty.
TEST(CodelineText, ChoosesASegmentOfATaggedRecord) {
    const std::string f69 = "f" + std::string(68, '1');
    const struct {
        uint16_t fontCode;
        std::string record, text;
        CodelineState state;
    } cases[] = {
        {0x81, "Oa1?\027b12\027", "b12", CodelineState::Read},
        {0x81, "Ob2?\027a1?", "a1?", CodelineState::Rejects},
        {0x81, "Oa\027b\027", "O-", CodelineState::Empty},
        {0x81, "Oxx\027e1abf\027", "e1abf", CodelineState::Read},
        {0x8A, "Ob?\027" + f69, "b?", CodelineState::Rejects},
        {0x8A, "Ob1\027" + f69 + "1", f69 + "1", CodelineState::Read},
    };
    // Taken by value, because the call replaces the record with the chosen segment.
    for (auto [fontCode, record, text, state] : cases) {
        EXPECT_EQ(Dev_ParseCodelineRecord(fontCode, record), state);
        EXPECT_EQ(record, text);
    }
}

TEST(CodelineText, FlagsNameTheFontsThatItMayBeIn) {
    EXPECT_EQ(Dev_GetCodelineFlags("C1", DecodeFlags(3, 15)), 1U);
    // 37 is 32 + 4 + 1, so three flags are set at once; the next line gets another flag for the
    // same text from other decode settings.
    EXPECT_EQ(Dev_GetCodelineFlags("o1", DecodeFlags(3, 6)), 37U);
    EXPECT_EQ(Dev_GetCodelineFlags("o1", DecodeFlags(2, 8)), 0x400U);
    EXPECT_EQ(Dev_GetCodelineFlags("b1", DecodeFlags(2, 2)), 0U);
}

TEST(FileNames, AreMarkedBeforeTheirExtensionAndKeptWithinBounds) {
    const auto complete = [](const std::string& given, ImageKind kind) {
        std::string name;
        return Failed(Dev_BuildImageFileName(given, kind, SaveFormat::Jpeg, Naming::Complete, name))
                   ? "refused"
                   : name;
    };
    EXPECT_EQ(complete("a.b.jpg", DOV_IMG_UV_FRONT), "a.b_uv.jpg");
    // The dot belongs to the folder, so the mark goes at the very end and no extension is added.
    EXPECT_EQ(complete("day.1/rear", DOV_IMG_BU_REAR), "day.1/rear_uv");
    EXPECT_EQ(complete(std::string(511, 'a'), DOV_IMG_REAR), std::string(511, 'a'));
    // 509 + 3 for the mark makes 512, one more than the 511 accepted above.
    EXPECT_EQ(complete(std::string(509, 'a'), DOV_IMG_UV_REAR), "refused");
}

} // namespace
} // namespace dov::usb
