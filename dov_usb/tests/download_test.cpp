// Inkjet fonts and text tables.
#include "wire.h"

namespace dov::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

using Downloads = ReaderTest;

// The length is a single byte, so a value may have at most 255 characters. Record(244, "1") gives
// the bytes F4 01 31.
std::string Record(uint8_t tag, const std::string& value) {
    return std::string{static_cast<char>(tag), static_cast<char>(value.size())} + value;
}

// It holds every tag byte too.
std::string FontData(size_t size) {
    // Adding i / 256 shifts the pattern by one in each run of 256 bytes: position 256 holds 1, not
    // 0. A piece sent twice or out of place by a multiple of 256 therefore shows up in a
    // comparison.
    std::string data;
    for (size_t i = 0; i < size; ++i)
        data += static_cast<char>(i + i / 256);
    return data;
}

// The layout is a name record, an optional extra record, the data size as decimal text, the end
// mark FD FF and then the data itself.
std::string FontFile(const std::string& data, const std::string& formatRecord = "") {
    return Record(251, "Courier") + formatRecord + Record(252, std::to_string(data.size())) +
           "\xFD\xFF" + data;
}

DOV_RESULT SendFont(const std::string& content, uint8_t printer = 1) {
    WriteText("font.bin", content);
    uint32_t nameSize = 0;
    return DOV_SendFontInkjet(kHandle, "font.bin", printer, nullptr, &nameSize);
}

// A length other than 0 passes the table's text itself; with 0 the same argument is a file name,
// as the tests below use it.
DOV_RESULT SendTable(const std::string& text) {
    return DOV_SendTable(kHandle, text.data(), static_cast<uint32_t>(text.size()));
}

TEST_F(Downloads, AFontGoesInOnePieceAndGivesItsName) {
    for (const char* model : {"DOV7206", "DOV7200"}) {
        Open({.model = model});
        WriteText("font.bin", FontFile(FontData(600)));
        // The size goes in as room for five characters with the terminator, so "Courier" is cut to
        // "Cour", and it comes back as the length 4 without the terminator.
        char name[6] = "?????";
        uint32_t size = 5;
        ASSERT_EQ(DOV_SendFontInkjet(kHandle, "font.bin", 4, name, &size), 0);
        EXPECT_STREQ(name, "Cour");
        EXPECT_EQ(size, 4U);
        EXPECT_EQ(reader.exchanges().back().payload, BytesOf(FontData(600)));
        EXPECT_THAT(TakeHeaders(reader), ElementsAre("93 17 04 600"));
    }
}

TEST_F(Downloads, AChunkedFontWaitsForEachAcknowledgement) {
    Open();
    const std::string data = FontData(10000);
    // The record 244 with value "1" switches to sending in pieces. 10000 bytes split into 4096,
    // 4096 and 1808, and each piece carries 32 bytes in front, which gives the lengths 4128, 4128
    // and 1840 below. Each piece is framed by one request before it and one after it.
    ASSERT_EQ(SendFont(FontFile(data, Record(244, "1")), 2), 0);
    EXPECT_EQ(reader.inkjetFont(2), BytesOf(data));
    const Bytes last = reader.exchanges(0x93).back().payload;
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 32), Block(32, {{1, 1}, {6, 0x20}}));
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("80 21 00 0", "93 15 02 4128", "92 11 00 12",
                                                 "80 21 00 0", "93 15 02 4128", "92 11 00 12",
                                                 "80 21 00 0", "93 15 02 1840", "92 11 00 12"));
}

TEST_F(Downloads, AMalformedFontIsNotSent) {
    Open();
    const std::string name = Record(251, "N");
    const std::string size = Record(252, "3");
    // In order: no name, no size, an empty size, a wrong end mark, four data bytes where three are
    // declared, a name whose length of 240 runs past the end of the file, and an extra record that
    // is empty or neither 0 nor 1.
    for (const std::string& content : {
             size + "\xFD\xFF...",
             name + "\xFD\xFF...",
             name + Record(252, "") + "\xFD\xFF...",
             name + size + "\xFD\xFE...",
             name + size + "\xFD\xFF....",
             size + "\xFB\xF0N\xFD\xFF...",
             FontFile("...", Record(244, "")),
             FontFile("...", Record(244, "2")),
         })
        EXPECT_EQ(SendFont(content), 1017) << testing::PrintToString(content);
    // This file is valid, so each shorter prefix must be refused for its cut alone. The loop
    // starts at length 1 because an empty file has its own result, 1015, the same as one that does
    // not exist.
    const std::string whole = FontFile("...", Record(244, "0"));
    for (size_t length = 1; length < whole.size(); ++length)
        EXPECT_EQ(SendFont(whole.substr(0, length)), 1017) << length;

    EXPECT_EQ(SendFont(""), 1015);
    EXPECT_EQ(SendFont(whole, 3), 102);
    uint32_t nameSize = 0;
    EXPECT_EQ(DOV_SendFontInkjet(kHandle, "missing.bin", 1, nullptr, &nameSize), 1015);
    // Nothing may have reached the reader, so the checks on the file and on the printer number
    // come before the first request.
    EXPECT_THAT(TakeHeaders(reader), IsEmpty());
}

TEST_F(Downloads, OpenSendsTheConfiguredFontToAReaderWithAPrinter) {
    const std::string settings = "[INKJET]\nFONT=font.bin\n";
    // font.bin does not exist yet. That makes the first open fail, but the reader with hardware
    // entry 27 set to 0 opens all the same, because the font is not looked for there.
    Attach();
    EXPECT_EQ(TryOpen("*", settings), 1015);
    Open({.hardware = {{27, 0}}}, settings);

    WriteText("font.bin", FontFile("glyphs"));
    Open({}, settings);
    EXPECT_EQ(reader.inkjetFont(1), BytesOf("glyphs"));
}

TEST_F(Downloads, ATableLosesItsCommentsAndEmptyLines) {
    // The last line begins with C3, which is the letter C with its top bit set, and it has no line
    // end; it must arrive as "C 3" with one added. Carriage returns go as well. In the middle of a
    // line a slash starts a comment on the first model, but on the DOV7200 it is ordinary text.
    WriteText("table.txt", "/ heading\r\n\r\nA1\r\n\r\nB/2\n\n\n\xC3 3");
    Open();
    ASSERT_EQ(DOV_SendTable(kHandle, "table.txt", 0), 0);
    EXPECT_THAT(reader.tableBlocks(), ElementsAre("A1\nB\nC 3\n"));
    EXPECT_EQ(DOV_SendTable(kHandle, "missing.txt", 0), 1016);

    Open({.model = "DOV7200"});
    ASSERT_EQ(DOV_SendTable(kHandle, "table.txt", 0), 0);
    EXPECT_THAT(reader.tableBlocks(), ElementsAre("A1\nB/2\nC 3\n"));
}

TEST_F(Downloads, ALongTableIsCutAtLineEndsAndItsBlockNumbersWrap) {
    Open();
    std::string table;
    // Seven digits and a line end make 8 bytes, so 128 lines fill a block of 1024 exactly and the
    // table needs 260 blocks, more than a one-byte block number can count.
    for (int line = 0; line < 260 * 128; ++line)
        table += std::to_string(1000000 + line) + "\n";
    ASSERT_EQ(SendTable(table), 0);

    std::string received;
    for (const std::string& block : reader.tableBlocks())
        received += block;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 266240 bytes.
    EXPECT_TRUE(received == table);
    EXPECT_THAT(reader.tableBlocks(), Each(testing::SizeIs(1024)));

    uint8_t v[3] = {};
    uint32_t lines[2] = {};
    // Bytes 0, 2 and 4 of the answer go to the three single values. The last four form two 16-bit
    // numbers with the high byte first, so 4, 5 becomes 0x405.
    Answer(reader, 0x92, 0x70, {1, 0, 2, 0, 3, 0, 4, 5, 6, 7});
    ASSERT_EQ(DOV_GetRegister_Table(kHandle, v, nullptr, v + 1, nullptr, v + 2, nullptr, lines,
                                    lines + 1),
              0);
    EXPECT_THAT(v, ElementsAre(1, 2, 3));
    EXPECT_THAT(lines, ElementsAre(0x405, 0x607));
}

TEST_F(Downloads, ALineLongerThanABlockStopsTheTableBeforeItBegins) {
    for (const auto& [model, limit] : {std::pair{"DOV7206", 1024}, {"DOV7200", 4093}}) {
        Open({.model = model});
        // The limit includes the line end: 1024 characters and a line end are one byte too many,
        // 1023 just fit. The short first line is not sent either, so the whole table is checked
        // before the first block leaves. In the accepted case the two lines do not fit together,
        // hence two blocks.
        EXPECT_EQ(SendTable("first\n" + std::string(limit, 'x')), 1025);
        EXPECT_THAT(TakeHeaders(reader), IsEmpty());
        EXPECT_EQ(SendTable("first\n" + std::string(limit - 1, 'x')), 0);
        EXPECT_EQ(reader.tableBlocks().size(), 2U);
    }
}

TEST_F(Downloads, ATableFailsWhenTheReaderDoesNotTakeIt) {
    Open();
    // With 255 in byte 0 of the answer the table is given up before any block is sent.
    Answer(reader, 0x92, 0x70, Block(10, {{0, 255}}));
    EXPECT_EQ(SendTable("A\n"), 1018);
    EXPECT_THAT(reader.tableBlocks(), IsEmpty());
    Answer(reader, 0x92, 0x70, Block(10, {{0, 1}, {4, 7}}));
    EXPECT_EQ(SendTable("A\n"), 1018) << "the block number did not advance";

    Open({.model = "DOV5205AF"});
    EXPECT_EQ(SendTable("A\n"), -17);
    Open({.model = "DOV6203", .generation = 2});
    EXPECT_EQ(SendTable("A\n"), -7);
}

} // namespace
} // namespace dov::test
