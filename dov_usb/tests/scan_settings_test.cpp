// The image and decode registers, of which the host keeps a part.
#include "wire.h"

#include <array>
#include <cstring>

namespace dov::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using ScanSettings = ReaderTest;

// The order is that of the arguments after the handle in DOV_SetRegister_Image. A field is
// therefore an index into Image and, with 101 added, the result expected when that argument is
// refused: kCrop is 4 and its refusal 105.
enum Field { kMod, kRes, kGry, kClr, kCrop, kCmp, kQlty, kBrgt, kCntr };
using Image = std::array<uint8_t, 9>;

constexpr DOV_REG_WINDOWS kWindows = {11, 12, 13, 14, 15, 16, 17, 18};

Image GreyWith(std::initializer_list<std::pair<Field, uint8_t>> changes = {}) {
    Image image = {1, 2, 8, 3, 0, 0, 0, 0, 0};
    for (const auto& [field, value] : changes)
        image[field] = value;
    return image;
}

DOV_RESULT Set(const Image& i) {
    return DOV_SetRegister_Image(kHandle, i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8],
                                 &kWindows);
}

// The values start at zero, so a read that fails must leave them so to compare equal to Image{}.
// The windows are fetched but not looked at.
Image Get(DOV_RESULT expected = 0) {
    Image i = {};
    DOV_REG_WINDOWS windows;
    EXPECT_EQ(DOV_GetRegister_Image(kHandle, &i[0], &i[1], &i[2], &i[3], &i[4], &i[5], &i[6], &i[7],
                                    &i[8], &windows),
              expected);
    return i;
}

bool HostProcessesImages() {
    DOV_REG_HWCONFIG_EX config = {};
    EXPECT_EQ(DOV_GetRegister_HWConfigEx(kHandle, &config), 0);
    return config.cfg1 == 1;
}

TEST_F(ScanSettings, ImageRoundTripsThroughItsWireBytes) {
    Open();
    const DOV_REG_IMAGE_EX tail = {1, 0, 0, 1, 0};
    ASSERT_EQ(DOV_SetRegister_ImageEx(kHandle, 2, 6, 4, 9, 2, 3, 80, 156, 100, &kWindows, &tail),
              0);
    // The resolution is the one value that changes on its way: 6 goes out as 7 at offset 2.
    // Compression and quality share a pair, 3 and 80 at offsets 10 and 11, and the windows follow
    // from offset 16.
    EXPECT_EQ(LastWritten(reader, 0x83),
              (Bytes{2,  0,  7,  0,  4,  0,  9,  0,  2, 0, 3, 80, 156, 0, 100, 0,
                     11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0, 0,  0,   0, 0,   0}));

    Image i = {};
    DOV_REG_WINDOWS windows = {};
    DOV_REG_IMAGE_EX received = {1, 9, 9, 9, 9};
    ASSERT_EQ(DOV_GetRegister_ImageEx(kHandle, &i[0], &i[1], &i[2], &i[3], &i[4], &i[5], &i[6],
                                      &i[7], &i[8], &windows, &received),
              0);
    EXPECT_THAT(i, ElementsAre(2, 6, 4, 9, 2, 3, 80, 156, 100));
    EXPECT_EQ(std::memcmp(&windows, &kWindows, sizeof windows), 0);
    EXPECT_EQ(std::memcmp(&received, &tail, sizeof tail), 0);

    ASSERT_EQ(Set(GreyWith()), 0);
    EXPECT_EQ(LastWritten(reader, 0x83)[24], 1);
}

TEST_F(ScanSettings, HostCompressionNeverReachesTheReader) {
    Open();
    const Image image = GreyWith({{kCmp, 5}, {kQlty, 80}});
    ASSERT_EQ(Set(image), 0);
    const Bytes wire = LastWritten(reader, 0x83);
    EXPECT_THAT((Bytes{wire[10], wire[11]}), ElementsAre(0, 0));
    EXPECT_EQ(Get(), image);
}

// A caller that does not know who processes the images may always ask the host to crop.
TEST_F(ScanSettings, TheCropFlagIsKeptOnlyWhereTheHostProcessesImages) {
    for (const bool onHost : {false, true}) {
        Open({.model = onHost ? "DOV8210" : "DOV7206"});
        ASSERT_EQ(Set(GreyWith({{kCrop, 1 | DOV_CROP_ON_HOST}})), 0) << onHost;
        EXPECT_EQ(LastWritten(reader, 0x83)[8], 1) << onHost;
        EXPECT_EQ(Get()[kCrop], onHost ? 1 | DOV_CROP_ON_HOST : 1) << onHost;
    }
}

TEST_F(ScanSettings, BadImageValuesAreRefusedBothWays) {
    Open();
    const std::pair<Field, uint8_t> bad[] = {
        {kMod, 4},  {kMod, 9},   {kRes, 0},   {kRes, 7}, {kGry, 2},    {kClr, 0},    {kClr, 10},
        {kCrop, 3}, {kCrop, 32}, {kCrop, 64}, {kCmp, 2}, {kQlty, 101}, {kBrgt, 155}, {kCntr, 101}};
    for (const auto& change : bad)
        EXPECT_EQ(Set(GreyWith({change})), 101 + change.first) << int{change.second};
    // The contrast's 109 comes out although mode 4 alone gives 101, so with two bad values the
    // result does not follow the order of the arguments.
    EXPECT_EQ(Set(GreyWith({{kMod, 4}, {kCntr, 101}})), 109);
    EXPECT_THAT(TakeHeaders(reader), IsEmpty());

    ASSERT_EQ(Set(GreyWith()), 0);
    const Bytes good = LastWritten(reader, 0x83);
    // These are wire values, each put alone into a good block. The 6 at offset 2 is bad here
    // although a caller may ask for resolution 6, because that travels as 7.
    for (const auto& [offset, value] :
         {std::pair<size_t, uint8_t>{0, 4}, {2, 6}, {8, 3}, {10, 5}}) {
        Bytes wire = good;
        wire[offset] = value;
        Answer(reader, 0x92, 0x83, wire);
        EXPECT_EQ(Get(1025), Image{});
    }
}

TEST_F(ScanSettings, DecodeRoundTripsWithItsOneTranslatedFont) {
    Open();
    DOV_REG_DECODE_EX decode = {.mod = 2,
                                .mtyp = 3,
                                .mos = 4,
                                .mlen = 5,
                                .otyp = '@',
                                .oos = 6,
                                .olen = 7,
                                .brcd = 1,
                                .oimg = 1};
    ASSERT_EQ(DOV_SetRegister_DecodeEx(kHandle, &decode), 0);
    EXPECT_EQ(LastWritten(reader, 0x81), (Bytes{2, 0, 0, 0, 3, 4, 5, 0, 'F', 6, 7, 0, 0, 0, 0, 1}));
    DOV_REG_DECODE_EX received;
    ASSERT_EQ(DOV_GetRegister_DecodeEx(kHandle, &received), 0);
    // brcd was set to 1 but reads back as 0. The other members must return as they were set, otyp
    // included: '@' travels as 'F' and is turned back.
    decode.brcd = 0;
    EXPECT_EQ(std::memcmp(&received, &decode, sizeof decode), 0);

    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 2, 8, 1), 0);
    // The short call replaces only mod, mtyp and otyp. The 4, 5, 6, 7 and the last 1 are left from
    // the extended call, so the register is changed and not rebuilt.
    EXPECT_EQ(LastWritten(reader, 0x81), (Bytes{1, 0, 0, 0, 2, 4, 5, 0, 8, 6, 7, 0, 0, 0, 0, 1}));
    uint8_t v[4] = {0, 0, 0, 99};
    ASSERT_EQ(DOV_GetRegister_Decode(kHandle, v, v + 1, v + 2, v + 3), 0);
    EXPECT_THAT(v, ElementsAre(1, 2, 8, 99));
}

TEST_F(ScanSettings, TheModelAndTheSettingsFileDecideWhoProcessesImages) {
    // A model's own key under IMAGE2 overrides its default in both directions, and a key for
    // another model has no effect. DOV5205AF goes by hardware entry 23 instead: 0 gives false and
    // 3 gives true.
    const struct {
        sim::Config config;
        const char* settings;
        bool onHost;
    } cases[] = {
        {{.model = "DOV8210"}, "", true},
        {{.model = "DOV8210"}, "[IMAGE2]\nDOV8210=0\n", false},
        {{.model = "DOV7206"}, "[IMAGE2]\nDOV8210=1\n", false},
        {{.model = "DOV7206"}, "[IMAGE2]\nDOV7206=1\n", true},
        {{.model = "DOV5205AF", .hardware = {{23, 0}}}, "", false},
        {{.model = "DOV5205AF", .hardware = {{23, 3}}}, "", true},
    };
    for (const auto& c : cases) {
        Open(c.config, c.settings);
        EXPECT_EQ(HostProcessesImages(), c.onHost) << c.config.model << " " << c.settings;
    }
}

TEST_F(ScanSettings, TheHostKeepsWhatItAppliesItself) {
    Open({.model = "DOV8210"}, "[OCR]\nIR=0\n");
    const Image image = GreyWith({{kRes, 4}, {kCrop, 1 | DOV_CROP_ALWAYS_TURN | DOV_CROP_ON_HOST}});
    ASSERT_EQ(Set(image), 0);
    const Bytes wire = LastWritten(reader, 0x83);
    EXPECT_THAT((Bytes{wire[2], wire[8]}), ElementsAre(2, 1));
    EXPECT_EQ(Get(), image);

    EXPECT_EQ(Set(GreyWith({{kRes, 1}})), 1025);
    EXPECT_EQ(Set(GreyWith({{kMod, 5}})), 1025);
    EXPECT_EQ(Set(GreyWith({{kCrop, 96}})), 105);
    // The failed set must not leave the host's part at 6 while the reader keeps the old block, so
    // the earlier values have to come back whole.
    reader.spoilTransfer(3);
    EXPECT_EQ(Set(GreyWith({{kRes, 6}})), 200);
    EXPECT_EQ(Get(), image) << "a set that fails changes nothing";

    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 2, 1, 63, 0), 0);
    // Mode 2 goes out as 1 and font 63 as 0, with only the type 1 at offset 4 passed on; the read
    // below still gives 2, 1 and 63.
    EXPECT_EQ(LastWritten(reader, 0x81), Block(16, {{0, 1}, {4, 1}}));
    uint8_t v[3] = {};
    ASSERT_EQ(DOV_GetRegister_Decode(kHandle, v, v + 1, v + 2, nullptr), 0);
    EXPECT_THAT(v, ElementsAre(2, 1, 63));
    EXPECT_EQ(LastWritten(reader, 0x83)[0], 1);
}

TEST_F(ScanSettings, TheReaderTakesInfraredWhileTheHostHasACodelineToRead) {
    Open({.model = "DOV8210"});
    // Looks at the last write of the image register, whichever call made it; a decode call that
    // changes the mode writes that register again.
    const auto modeOnWire = [this] { return LastWritten(reader, 0x83).at(0); };
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 0, 0), 0);
    ASSERT_EQ(Set(GreyWith()), 0);
    EXPECT_EQ(modeOnWire(), 1);

    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 2, 0), 0);
    // Mode 1 becomes 7 and mode 2 becomes 8 on the wire while a font is set for the host to read.
    // The caller still reads back 2, and 2 goes out again once no font is left.
    EXPECT_EQ(modeOnWire(), 7);
    ASSERT_EQ(Set(GreyWith({{kMod, 2}})), 0);
    EXPECT_EQ(modeOnWire(), 8);
    EXPECT_EQ(Get()[kMod], 2);

    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 2, 0, 0), 0);
    EXPECT_EQ(modeOnWire(), 8) << "this model reads the magnetic fonts optically";
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 0, 0), 0);
    EXPECT_EQ(modeOnWire(), 2);
}

} // namespace
} // namespace dov::test
