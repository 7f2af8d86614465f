/*
 * Checks the register calls of the device library in both directions: which bytes a setter sends,
 * and which field each byte of a reply reaches. A test opens a simulated reader whose model,
 * firmware level and hardware bytes decide what the calls accept. Setters are checked against
 * LastWritten; getters read a reply planted with Answer, or what a setter left in the reader.
 * TakeHeaders lists the transfers since it was last asked, which also proves that a refused call
 * sent nothing.
 */
#include "wire.h"

#include <array>
#include <cstring>
#include <numeric>

namespace dov::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Registers = ReaderTest;

// Byte n holds first + n, so that a field taken from the wrong place shows.
Bytes Counting(size_t size, uint8_t first) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

template <class Record>
Bytes Memory(const Record& record) {
    Bytes bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

TEST_F(Registers, GeneralCarriesTheThicknessAndDelayOfEarlierCalls) {
    Open();
    const DOV_REG_GENERAL_EX sent = {1, 1, 4, 3, 9, 15, 1, 0x1234};
    ASSERT_EQ(DOV_SetRegister_GeneralEx(kHandle, &sent), 0);
    DOV_REG_GENERAL_EX received = {.version = 1};
    ASSERT_EQ(DOV_GetRegister_GeneralEx(kHandle, &received), 0);
    EXPECT_EQ(Memory(received), Memory(sent));

    ASSERT_EQ(DOV_Set_2Thickness(kHandle, 77), 0);
    ASSERT_EQ(DOV_SetRegister_General(kHandle, 1, 'e', 5, 8, 15, 1), 0);
    // The call has no arguments for thickness and delay. The 77 in byte 4 comes from
    // DOV_Set_2Thickness, and 0x1234 in bytes 10 and 11, high byte first, from the GeneralEx call,
    // so the block must merge all three.
    EXPECT_EQ(LastWritten(reader, 0x80),
              (Bytes{1, 'e', 0, 5, 77, 8, 0, 15, 1, 0, 0x12, 0x34, 0, 0, 0, 0}));

    // A write that fails must leave the thickness as it was, so 77 and not 5 is read back.
    reader.spoilTransfer(3);
    EXPECT_EQ(DOV_Set_2Thickness(kHandle, 5), 200);
    uint8_t v[6] = {};
    EXPECT_EQ(DOV_Get_2Thickness(kHandle, v), 0);
    EXPECT_EQ(v[0], 77);

    // Byte 7 holds 0x03 but reads as 15, the value that the setter takes in this place, where it
    // refuses a 1 with 105. A null output pointer is skipped, as the last call shows.
    Answer(reader, 0x92, 0x80, Block(16, {{0, 1}, {1, 2}, {3, 3}, {5, 4}, {7, 0x03}, {8, 6}}));
    ASSERT_EQ(DOV_GetRegister_General(kHandle, v, v + 1, v + 2, v + 3, v + 4, v + 5), 0);
    EXPECT_THAT(v, ElementsAre(1, 2, 3, 4, 15, 6));
    EXPECT_EQ(DOV_GetRegister_General(kHandle, nullptr, v, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(Registers, ABadValueGivesItsPositionAndSendsNothing) {
    Open({.firmwareLevel = 124});
    // The code is 100 plus the position after the handle, so a 4 in the third argument gives 103.
    // With several bad values the first counts: the first printer call below has a 2 in places 4
    // and 12 and gives 104.
    EXPECT_EQ(DOV_SetRegister_General(kHandle, 2, 1, 0, 0, 0, 0), 101);
    EXPECT_EQ(DOV_SetRegister_General(kHandle, 1, 7, 0, 0, 0, 0), 102);
    EXPECT_EQ(DOV_SetRegister_General(kHandle, 1, 1, 4, 0, 0, 0), 103);
    EXPECT_EQ(DOV_SetRegister_General(kHandle, 1, 1, 0, 0, 1, 0), 105);
    EXPECT_EQ(DOV_SetRegister_General(kHandle, 1, 1, 0, 0, 0, 2), 106);
    for (const DOV_REG_GENERAL_EX general :
         {DOV_REG_GENERAL_EX{.version = 2}, {.version = 1, .dbfd = -1}, {.version = 1, .dly = 1}})
        EXPECT_EQ(DOV_SetRegister_GeneralEx(kHandle, &general), 101);

    EXPECT_EQ(DOV_SetRegister_Printer(kHandle, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0), 104);
    EXPECT_EQ(DOV_SetRegister_Printer(kHandle, 1, 9, 9, 1, 9, 1, 9, 1, 9, 1, 9, 2, 9), 112);
    EXPECT_EQ(DOV_SetRegister_Pocket(kHandle, 0), 101);
    // Pocket 60 still passes, so the next call fails only on document 0, at position 2.
    EXPECT_EQ(DOV_SetRegister_DocPocket(kHandle, 61, 1), 101);
    EXPECT_EQ(DOV_SetRegister_DocPocket(kHandle, 60, 0), 102);
    EXPECT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 16, 0), 103);
    EXPECT_EQ(DOV_Set_ScanUnit(3), 100);
    DOV_REG_SORTER_EX sorter;
    EXPECT_EQ(DOV_GetRegister_SorterEx(kHandle, 3, &sorter), 102);
    DOV_REG_DOCUMENT_EX document = {.version = 20};
    EXPECT_EQ(DOV_GetRegister_DocumentEx(kHandle, &document), 100);
    document = {.version = 2, .id = 1};
    EXPECT_EQ(DOV_GetRegister_DocumentEx(kHandle, &document), 101);
    EXPECT_THAT(TakeHeaders(reader), IsEmpty());
}

TEST_F(Registers, ARequiredPointerThatIsNullGivesItsPosition) {
    Open({.model = "DOV7211"});
    uint8_t b = 0;
    uint32_t n = 0;
    for (const DOV_RESULT result :
         {DOV_SetRegister_GeneralEx(kHandle, nullptr),
          DOV_GetRegister_GeneralEx(kHandle, nullptr),
          DOV_SetRegister_Feeder(kHandle, nullptr),
          DOV_GetRegister_Feeder(kHandle, nullptr),
          DOV_SetRegister_Counter(kHandle, nullptr),
          DOV_GetRegister_Counter(kHandle, nullptr),
          DOV_SetRegister_DecodeEx(kHandle, nullptr),
          DOV_GetRegister_DecodeEx(kHandle, nullptr),
          DOV_SetRegister_Serial(kHandle, nullptr),
          DOV_GetRegister_Serial(kHandle, nullptr),
          DOV_GetRegister_HWConfigEx(kHandle, nullptr),
          DOV_GetRegister_DocumentEx(kHandle, nullptr),
          DOV_GetRegister_Pocket(kHandle, nullptr),
          DOV_GetRegister_DocPocket(kHandle, nullptr, 1),
          DOV_GetRegister_Sorter(kHandle, nullptr),
          DOV_Get_2Thickness(kHandle, nullptr),
          DOV_GetSerialNumber(kHandle, nullptr),
          DOV_DetectDevice(0, nullptr),
          DOV_GetVersion(&n, nullptr),
          DOV_SendFontInkjet(kHandle, nullptr, 1, nullptr, nullptr),
          DOV_Open_Device(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)})
        EXPECT_EQ(result, 101);
    EXPECT_EQ(DOV_Get_ScanUnit(nullptr), 100);
    EXPECT_EQ(DOV_SendTable(kHandle, nullptr, 1), 100);
    EXPECT_EQ(DOV_GetErrorId(kHandle, 1, nullptr), 102);
    // The first required pointer that is null counts. Others may be optional: this call works with
    // its last two null.
    EXPECT_EQ(DOV_GetSdhModeEx(kHandle, &n, nullptr, nullptr, nullptr), 102);
    EXPECT_EQ(DOV_GetRegister_Decode(kHandle, &b, &b, nullptr, nullptr), 103);
    EXPECT_EQ(DOV_ReceiveDebugData(kHandle, 0, &b, nullptr), 103);
    EXPECT_EQ(DOV_GetRegister_Table(kHandle, &b, &b, &b, &b, &b, &b, &n, nullptr), 108);
    EXPECT_EQ(DOV_GetRegister_Image(kHandle, &b, &b, &b, &b, &b, &b, &b, &b, &b, nullptr), 110);
    EXPECT_EQ(
        DOV_GetRegister_Printer(kHandle, &b, &b, &b, &b, &b, &b, &b, &b, &b, &b, &b, &b, nullptr),
        113);
    EXPECT_THAT(TakeHeaders(reader), IsEmpty());
}

TEST_F(Registers, FeederDependsOnTheFirmwareLevel) {
    DOV_REG_FEEDER feeder = {2, 17, 5};
    // Level 127 gives -17 for the register as a whole, level 128 refuses this version 2 record,
    // and level 129 accepts versions 1 and 2.
    Open({.firmwareLevel = 127});
    EXPECT_EQ(DOV_SetRegister_Feeder(kHandle, &feeder), -17);
    EXPECT_EQ(DOV_GetRegister_Feeder(kHandle, &feeder), -17);
    Open({.firmwareLevel = 128});
    EXPECT_EQ(DOV_SetRegister_Feeder(kHandle, &feeder), 101);

    Open({.firmwareLevel = 129});
    ASSERT_EQ(DOV_SetRegister_Feeder(kHandle, &feeder), 0);
    EXPECT_EQ(LastWritten(reader, 0x8A), Block(32, {{0, 17}, {1, 5}}));
    feeder = {2, 0, 0};
    ASSERT_EQ(DOV_GetRegister_Feeder(kHandle, &feeder), 0);
    EXPECT_THAT((std::array{feeder.sel, feeder.sel2}), ElementsAre(17, 5));

    // With version 1 only sel takes part: the 99 is not sent, and stays untouched on reading. A 4
    // from the reader is refused with 1025, and sel is then cleared.
    feeder = {1, 3, 99};
    ASSERT_EQ(DOV_SetRegister_Feeder(kHandle, &feeder), 0);
    EXPECT_EQ(LastWritten(reader, 0x8A), Block(32, {{0, 3}}));
    Answer(reader, 0x92, 0x8A, Block(32, {{0, 4}}));
    EXPECT_EQ(DOV_GetRegister_Feeder(kHandle, &feeder), 1025);
    EXPECT_THAT((std::array{feeder.sel, feeder.sel2}), ElementsAre(0, 99));
}

TEST_F(Registers, PrinterAndCountersAreTheSameOnBothGenerations) {
    for (const char* model : {"DOV7206", "DOV7200"}) {
        Open({.model = model});
        // The block is six groups of four bytes. The first group carries three values and the
        // others two, and the remaining bytes go out as 0. On reading, the gaps show as the
        // missing 103, 106, 107 and so on.
        ASSERT_EQ(DOV_SetRegister_Printer(kHandle, 1, 11, 12, 0, 13, 1, 14, 0, 15, 1, 16, 0, 17),
                  0);
        EXPECT_EQ(LastWritten(reader, 0x82), (Bytes{1, 11, 12, 0, 0, 13, 0, 0, 1, 14, 0, 0,
                                                    0, 15, 0,  0, 1, 16, 0, 0, 0, 17, 0, 0}));
        uint8_t v[13] = {};
        Answer(reader, 0x92, 0x82, Counting(24, 100));
        ASSERT_EQ(DOV_GetRegister_Printer(kHandle, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6,
                                          v + 7, v + 8, v + 9, v + 10, v + 11, v + 12),
                  0);
        EXPECT_THAT(v, testing::ElementsAreArray(
                           {100, 101, 102, 104, 105, 108, 109, 112, 113, 116, 117, 120, 121}));

        // Each counter takes four bytes, high byte first, at offsets 0, 8 and 16, so the 5 lands
        // in byte 11.
        const DOV_REG_COUNTER sent = {0x01020304, 5, 0xFF000000};
        ASSERT_EQ(DOV_SetRegister_Counter(kHandle, &sent), 0);
        EXPECT_EQ(LastWritten(reader, 0x85),
                  Block(24, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {11, 5}, {16, 0xFF}}));
        DOV_REG_COUNTER received = {};
        ASSERT_EQ(DOV_GetRegister_Counter(kHandle, &received), 0);
        EXPECT_EQ(Memory(received), Memory(sent));
    }
}

TEST_F(Registers, APocketIsReadAsOneByteFromLevel113) {
    for (const int level : {112, 113}) {
        Open({.firmwareLevel = level});
        uint8_t pocket = 0;
        ASSERT_EQ(DOV_SetRegister_Pocket(kHandle, 3), 0);
        ASSERT_EQ(DOV_GetRegister_Pocket(kHandle, &pocket), 0);
        EXPECT_EQ(pocket, 3);
        Answer(reader, 0x92, 0x87, {2});
        ASSERT_EQ(DOV_GetRegister_DocPocket(kHandle, &pocket, 9), 0);
        EXPECT_EQ(pocket, 2);
        // A header ends with the document and the length: 92 87 09 2 asks for two bytes about
        // document 9.
        const std::string size = level == 112 ? "2" : "1";
        EXPECT_THAT(TakeHeaders(reader),
                    ElementsAre("91 84 00 1", "92 84 00 " + size, "92 87 09 " + size));
    }
    ASSERT_EQ(DOV_SetRegister_DocPocket(kHandle, 2, 9), 0);
    EXPECT_EQ(LastWritten(reader, 0x87), Bytes{2});
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("91 87 09 1"));
    sim::TakeBreaches(); // there is no document 9
}

TEST_F(Registers, StopFlagsKeepTheOtherBitsOfEachPocket) {
    Open({.model = "DOV7206"});
    EXPECT_EQ(DOV_SetSdhMode(kHandle, 1), -17);

    Open({.model = "DOV7211"});
    reader.setRegisterBytes(0x86, Block(64, {{0, 0xFF}, {1, 0x07}, {31, 0x10}, {61, 0xFF}}));
    // Bit 0x04 of byte n is the stop flag of pocket n. The first mask starts with pocket 1 and the
    // second with pocket 31: 0x02 in the first sets pocket 2, and bits 0 and 29 of the second set
    // pockets 31 and 60. Pocket 1 is not in the mask and loses only its flag, 0x07 becoming 0x03,
    // while pocket 31 keeps its 0x10. Bytes 0 and 61 stay at 0xFF.
    ASSERT_EQ(DOV_SetSdhModeEx(kHandle, 0xE0000002, 0x60000001, 0, 0), 0);
    EXPECT_EQ(LastWritten(reader, 0x86),
              Block(64, {{0, 0xFF}, {1, 0x03}, {2, 4}, {30, 4}, {31, 0x14}, {60, 4}, {61, 0xFF}}));

    // This call reaches pockets 1 to 3. Of 0x0D, bits 0 and 2 arrive and bit 3 does not, pocket 2
    // loses its flag, and the high bits of the first mask survive.
    ASSERT_EQ(DOV_SetSdhMode(kHandle, 0x0D), 0);
    uint32_t masks[2] = {};
    ASSERT_EQ(DOV_GetSdhModeEx(kHandle, masks, masks + 1, nullptr, nullptr), 0);
    EXPECT_THAT(masks, ElementsAre(0x60000005, 0x60000001));
}

TEST_F(Registers, ScanUnitAndSerialPortRoundTrip) {
    Open();
    // The bytes 7, 8 and 9 must survive a change of unit, so the register has to be read first and
    // written back with only byte 0 changed.
    reader.setRegisterBytes(0x88, {0, 7, 8, 9});
    ASSERT_EQ(DOV_Set_ScanUnit(2), 0);
    EXPECT_EQ(LastWritten(reader, 0x88), (Bytes{2, 7, 8, 9}));
    uint8_t unit = 0;
    EXPECT_EQ(DOV_Get_ScanUnit(&unit), 0);
    EXPECT_EQ(unit, 2);

    // The rate 9600 is 0x2580 and travels high byte first.
    DOV_REG_SERIAL port = {1, 9600, 'N', 8, 2};
    ASSERT_EQ(DOV_SetRegister_Serial(kHandle, &port), 0);
    EXPECT_EQ(LastWritten(reader, 0x89), (Bytes{1, 0, 0, 0, 0x25, 0x80, 'N', 8, 2, 0, 0, 0}));
    port = {};
    ASSERT_EQ(DOV_GetRegister_Serial(kHandle, &port), 0);
    EXPECT_THAT((std::vector<uint32_t>{port.ena, port.bdrt, port.par, port.dat, port.stop}),
                ElementsAre(1, 9600, 'N', 8, 2));
}

TEST_F(Registers, HardwareConfigurationPutsEachByteInItsField) {
    Open({.firmwareLevel = 129, .hardware = {{24, 2}}, .interfaceKind = 2});
    Answer(reader, 0x92, 0x10, Counting(46, 100));
    DOV_REG_HWCONFIG_EX config;
    ASSERT_EQ(DOV_GetRegister_HWConfigEx(kHandle, &config), 0);
    // Byte n of the reply is 100 + n, so the 116 in the ninth place says that this field takes
    // byte 16. The entries below 100 are not plain copies of a reply byte.
    EXPECT_EQ(Memory(config),
              (Bytes{100, 101, 102, 103, 104, 105, 106, 107, 116, 114, 115, 109, 118, 0,
                     117, 123, 120, 0,   119, 0,   121, 125, 141, 126, 122, 133, 143, 134,
                     127, 129, 131, 64,  135, 137, 139, 142, 144, 2,   2,   0}));

    // Now byte n is 0x10 + n. This form packs several bytes into one number, lowest first:
    // 0x2F2D2B is made of bytes 27, 29 and 31, and 0x3924 of bytes 20 and 41.
    Answer(reader, 0x92, 0x10, Counting(46, 0x10));
    uint32_t l[4] = {};
    uint16_t s[4] = {};
    ASSERT_EQ(DOV_GetRegister_HWConfig(kHandle, l, l + 1, s, s + 1, s + 2, s + 3, l + 2, l + 3), 0);
    EXPECT_THAT(l, ElementsAre(0x13121110, 0x17161514, 0x2F2D2B, 0x373533));
    EXPECT_THAT(s, ElementsAre(0x1F1E, 0x2221, 0x3924, 0x263B));

    Answer(reader, 0x92, 0x10, Block(46, {{20, 3}}));
    ASSERT_EQ(DOV_GetRegister_HWConfigEx(kHandle, &config), 0);
    EXPECT_EQ(config.ocr, 0) << "this host does not recognise for the reader";
}

// A reader that leaves recognition to the host shows the host's engine in place of its module:
// the font set numbered 12 is version 1.2, as two BCD digits.
TEST_F(Registers, HardwareConfigurationShowsTheHostsEngineForAReaderThatHasNone) {
    // Bytes 19 and 21 hold a module version, 0x42 and 0x07, that must not show in ofwv and ofwr.
    Attach({.model = "DOV5205AF", .hardware = {{19, 0x42}, {21, 0x07}}});
    InstalledLibrary library({"DovFont"});
    const std::filesystem::path fonts = library.folder() / "DovFont";
    std::filesystem::copy_file(fonts / "codeline03.en", fonts / "codeline12.en");
    library.Load();
    ASSERT_EQ(library.Open(), 0);
    DOV_REG_HWCONFIG_EX config;
    ASSERT_EQ(DOV_OF(library, DOV_GetRegister_HWConfigEx)(kHandle, &config), 0);
    EXPECT_EQ(config.ocr, 3);
    EXPECT_EQ(config.ofwv, 0);
    EXPECT_EQ(config.ofwr, 0x12);
    // Closed through the installed copy, as TearDown closes only through the test's own.
    EXPECT_EQ(DOV_OF(library, DOV_Close_Device)(kHandle), 0);
}

TEST_F(Registers, TheBackgroundLevelComesFromTheModelOrTheExtraConfiguration) {
    // At level 129 the DOV8210 gets its 24 from the model. At level 130 byte 45 tells whether
    // register 0x60 counts: with 0 the DOV7206 stays at 0 although the register says 1; with 1 the
    // register's values 1 and 2 give 24 and 64, even over the model's own 24.
    const struct {
        const char* model;
        int level;
        uint8_t variant, extra, nbt;
    } cases[] = {{"DOV8210", 129, 0, 0, 24},
                 {"DOV7206", 130, 0, 1, 0},
                 {"DOV7206", 130, 1, 1, 24},
                 {"DOV8210", 130, 1, 2, 64}};
    for (const auto& c : cases) {
        Attach({.model = c.model, .firmwareLevel = c.level, .hardware = {{45, c.variant}}});
        // Planted between Attach and TryOpen, so that the reply is already there while the device
        // opens.
        Answer(reader, 0x92, 0x60, Block(64, {{0, c.extra}}));
        ASSERT_EQ(TryOpen(), 0);
        DOV_REG_HWCONFIG_EX config;
        ASSERT_EQ(DOV_GetRegister_HWConfigEx(kHandle, &config), 0);
        EXPECT_EQ(config.nbt, c.nbt) << c.model << " " << c.level;
    }
}

TEST_F(Registers, ReaderStatusAsksForTheWantedFieldsFromLevel123) {
    for (const int level : {122, 123}) {
        Open({.firmwareLevel = level});
        uint8_t v[6] = {};
        Answer(reader, 0x92, 0x11, Counting(12, 0x80));
        ASSERT_EQ(DOV_GetRegister_Reader(kHandle, v, v + 1, v + 2, v + 3, v + 4, v + 5), 0);
        // The fields take bytes 0, 4 and 6 to 9. Byte 4 is 0x84 and shows as 0x04: here the top
        // bit is dropped beside a lower one, while a plain 0x80, as planted below, is kept.
        EXPECT_THAT(v, ElementsAre(0x80, 0x04, 0x86, 0x87, 0x88, 0x89));

        reader.forgetExchanges();
        Answer(reader, 0x92, 0x11, Block(12, {{4, 0x80}}));
        ASSERT_EQ(DOV_GetRegister_Reader(kHandle, nullptr, v, nullptr, v + 1, nullptr, nullptr), 0);
        EXPECT_EQ(v[0], 0x80);
        // At level 123 the third header byte has one bit for each pointer that is not null: the
        // second and fourth make 0x02 + 0x08 = 0x0a. Level 122 sends 0 there.
        EXPECT_THAT(TakeHeaders(reader), ElementsAre(level == 122 ? "92 11 00 12" : "92 11 0a 12"));
    }
}

TEST_F(Registers, DocumentStateAndErrorId) {
    Open({.firmwareLevel = 128});
    // Byte 1 packs two fields: 0x1D has 1 in its two lowest bits, the unit, and 7 above them, the
    // form. Byte 5 goes to no field, and width and height come high byte first from bytes 9 to 12.
    // The 0x20 planted later lies above these bits and gives 1025.
    Answer(reader, 0x92, 0x12, {9, 0x1D, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 0, 0, 15});
    DOV_REG_DOCUMENT_EX d = {.version = 1, .id = 9};
    ASSERT_EQ(DOV_GetRegister_DocumentEx(kHandle, &d), 0);
    EXPECT_EQ((std::vector<int>{d.id, d.stat, d.dbfd, d.clnst, d.inkst, d.stpst, d.dovst, d.pock,
                                d.w, d.h, d.unit, d.form}),
              (std::vector<int>{9, 2, 3, 4, 6, 7, 8, 15, 0x102, 0x304, 1, 7}));
    uint8_t v[8] = {9};
    uint16_t size[2] = {};
    ASSERT_EQ(DOV_GetRegister_Document(kHandle, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, size,
                                       size + 1, v + 7),
              0);
    EXPECT_THAT(v, ElementsAre(9, 2, 3, 4, 6, 7, 8, 15));
    EXPECT_THAT(size, ElementsAre(0x102, 0x304));
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("92 12 09 16", "92 12 09 16"));

    Answer(reader, 0x92, 0x12, Block(16, {{0, 9}, {1, 0x20}}));
    EXPECT_EQ(DOV_GetRegister_DocumentEx(kHandle, &d), 1025);

    for (const auto& [wire, expected] : {std::pair<uint8_t, int>{3, 3}, {4, -1}}) {
        Answer(reader, 0x92, 0x40, Block(16, {{14, wire}}));
        int32_t errorId = 0;
        ASSERT_EQ(DOV_GetErrorId(kHandle, 9, &errorId), 0);
        EXPECT_EQ(errorId, expected);
    }
    Open({.firmwareLevel = 124});
    // The level is checked before the pointer, so the null gives -17 here and not 102.
    EXPECT_EQ(DOV_GetErrorId(kHandle, 9, nullptr), -17);
}

TEST_F(Registers, TheSorterShowsOnlyThePocketsThatExist) {
    DOV_REG_SORTER_EX sorter;
    Open({.model = "DOV7211", .hardware = {{16, 4}}});
    Answer(reader, 0x92, 0x13, Counting(64, 100));
    ASSERT_EQ(DOV_GetRegister_SorterEx(kHandle, 2, &sorter), 0);
    // With 4 pockets in byte 16, states 1 to 4 are kept and 5 to 60 cleared, though the reader
    // sent values for them. Bytes 61 and 62 are kept as well, and bytes 0 and 63 are cleared.
    EXPECT_EQ(Memory(sorter),
              Block(64, {{1, 101}, {2, 102}, {3, 103}, {4, 104}, {61, 161}, {62, 162}}));
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("92 13 02 64"));

    // The count of 255 exceeds the 64 bytes of the block. State 60 still arrives, and 63 stays 0.
    Open({.model = "DOV7211", .hardware = {{16, 255}}});
    Answer(reader, 0x92, 0x13, Counting(64, 100));
    ASSERT_EQ(DOV_GetRegister_Sorter(kHandle, &sorter), 0);
    EXPECT_EQ(sorter.state[60], 160);
    EXPECT_EQ(sorter.state[63], 0);
}

TEST_F(Registers, AutomaticHandlingIsForSomeModelsOnly) {
    Open({.model = "DOV7206"});
    EXPECT_EQ(DOV_SetAdhMode(kHandle, 1), 0);
    Open({.model = "DOV5205AF"});
    EXPECT_EQ(DOV_SetAdhMode(kHandle, 1), -7);
    EXPECT_EQ(DOV_Close_Device(kHandle), 0);
    // With no reader open the result is 200 instead of the model's -7, also for DOV_Set_ScanUnit,
    // which takes no handle.
    EXPECT_EQ(DOV_SetAdhMode(kHandle, 1), 200);
    EXPECT_EQ(DOV_Set_ScanUnit(0), 200);
}

} // namespace
} // namespace dov::test
