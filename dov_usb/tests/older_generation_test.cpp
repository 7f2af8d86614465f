// The older generation's registers and documents, at the public door of a simulated DOV7200.
#include "scanning_fixture.h"
#include "wire.h"

#include "raw_image.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>

namespace dov::test {
namespace {

using namespace std::chrono_literals;
using sim::Side;
using sim::View;

// The model that most tests open. Those that need pocket 9 open a DOV7210 instead.
const sim::Config kOlder = {.model = "DOV7200"};

using Result = std::pair<DOV_RESULT, std::string>;

// Gives two lower-case digits, as the headers from TakeHeaders() have them: 10 becomes "0a". The
// buffer has room for them and the terminator.
std::string Hex(uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", value);
    return text;
}

// The helpers go through the public functions with kHandle and keep no state, so a test may call
// them in any order once a reader is open and a document fed.
class Older : public ScanningTest {
protected:
    // Takes the id before the selector, the reverse of DOV_ReceiveImage; both are uint8_t, so a
    // swap would compile. The size goes in as the room of 8 MiB and comes back as the image's
    // length. After an expected failure the result is empty.
    static Bytes Receive(uint8_t id, uint8_t selector, DOV_RESULT expected = 0) {
        Bytes image(8 << 20);
        auto size = static_cast<uint32_t>(image.size());
        EXPECT_EQ(DOV_ReceiveImage(kHandle, selector, id, image.data(), &size), expected);
        image.resize(expected == 0 ? size : 0);
        return image;
    }

    // The image library leaves 4 dots of background above and beside the page.
    static sim::Image Page(const Bytes& raw) {
        // Three bytes for each raw byte make room for a colour side, and 2048 more for the headers
        // and the background that the bitmap adds.
        Bytes bitmap(3 * raw.size() + 2048);
        EXPECT_EQ(DOV_ConvertImage(kHandle, raw.data(), DOV_FMT_BMP, bitmap.data(), nullptr, 1), 0);
        const sim::Image image = sim::DecodeBmp(bitmap);
        // The border lies on both sides but only above, so the width loses 8 and the height 4: a
        // bitmap of 1408 by 644 gives a page of 1400 by 640.
        return sim::Crop(image, {4, 4, image.width - 8, image.height - 4});
    }

    // Returns the result with the text cut to the size reported, but to no more than the room, so
    // a size that is too large cannot make the resize add characters. With room 0 the pointer
    // passed is still not null, so the error is about the size alone.
    static std::pair<DOV_RESULT, std::string> Codeline(uint8_t id, uint32_t room = 256) {
        std::string text(room, 'x');
        uint32_t size = room;
        const DOV_RESULT result = DOV_ReceiveCodeline(kHandle, id, text.data(), &size);
        text.resize(room == 0 ? 0 : std::min<uint32_t>(size, room));
        return {result, text};
    }
};

// The reader sends sixteen grey levels (colour code 2, or grey depth 4) a byte a sample, as it
// does 256.
TEST_F(Older, ADocumentGivesItsCodelineAndBothSidesAsTheyArePrinted) {
    const ImageSettings cases[] = {{.mode = 1},
                                   {.mode = 2},
                                   {.mode = 1, .colour = 2},
                                   {.mode = 2, .colour = 2},
                                   {.mode = 1, .greyDepth = 4}};
    for (const ImageSettings& settings : cases) {
        const uint8_t mode = settings.mode;
        SCOPED_TRACE(testing::Message() << "mode " << +mode << ", colour code " << +settings.colour
                                        << ", grey depth " << +settings.greyDepth);
        // Each case opens the reader anew, so the counts of held and pocketed documents at the end
        // of the loop start from nothing.
        OpenWith(2, kOlder);
        SetImages(settings);
        const uint8_t id = Feed();
        ASSERT_NE(id, 0);
        // The codeline that is printed on the sheet comes with an "E" before it.
        EXPECT_EQ(Codeline(id), Result(0, "E" + sim::SampleCodeline(1)));
        Bytes samples(4096);
        auto count = static_cast<uint32_t>(samples.size());
        ASSERT_EQ(DOV_ReceiveMicrSamples(kHandle, id, samples.data(), &count), 0);
        samples.resize(count);
        EXPECT_EQ(samples, reader.magneticSamples(1));
        const sim::Image front = Page(Receive(id, DOV_SEL_FRONT));
        const sim::Image rear = Page(Receive(id, DOV_SEL_REAR));
        ExpectPage(front, 1, Side::Front);
        ExpectPage(rear, 1, Side::Rear);
        // The mode alone decides the channels: colour code 2 and grey depth 4 leave a mode 1 image
        // at one channel and a mode 2 image at three.
        EXPECT_EQ(front.channels, mode == 1 ? 1 : 3);
        // Each colour scan line has one colour, and the others come from the lines beside it, a dot
        // away: edges in colour have fringes.
        const View view = mode == 1 ? View::Grey : View::Colour;
        const double near = mode == 1 ? 2 : 6;
        EXPECT_LT(sim::Difference(front, sim::SamplePage(1, Side::Front, view)), near);
        EXPECT_LT(sim::Difference(rear, sim::SamplePage(1, Side::Rear, view)), near);
        EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
        EXPECT_EQ(reader.documentsHeld(), 0);
        EXPECT_EQ(reader.pocketed().size(), 1U);
    }
}

TEST_F(Older, EachSideComesAtTheResolutionAsked) {
    // Full size is 1400 by 640. Resolution 1 halves the width, 3 halves the height, 4 halves both,
    // and 5 keeps the front full but halves both for the rear. Pixels are square where both are
    // scaled alike: 1400 / 640 and 700 / 320 are both 2.1875, whereas 700 / 640 is not.
    const struct {
        uint8_t mode, resolution;
        int frontWidth, frontHeight, rearWidth, rearHeight;
        bool square; // the marks are read at square pixels only
    } cases[] = {
        {1, 1, 700, 640, 700, 640, false}, {1, 3, 1400, 320, 1400, 320, false},
        {1, 4, 700, 320, 700, 320, true},  {1, 5, 1400, 640, 700, 320, true},
        {2, 4, 700, 320, 700, 320, true},  {2, 5, 1400, 640, 700, 320, true},
        {2, 1, 700, 640, 700, 640, false},
    };
    for (const auto& [mode, resolution, frontWidth, frontHeight, rearWidth, rearHeight, square] :
         cases) {
        SCOPED_TRACE(testing::Message() << "mode " << +mode << ", resolution " << +resolution);
        OpenWith(1, kOlder);
        SetImages({.mode = mode, .resolution = resolution});
        const uint8_t id = Feed();
        const sim::Image front = Page(Receive(id, DOV_SEL_FRONT));
        const sim::Image rear = Page(Receive(id, DOV_SEL_REAR));
        // The page's edges may lie a few dots off, so 694 to 706 passes for 700.
        EXPECT_NEAR(front.width, frontWidth, 6);
        EXPECT_NEAR(front.height, frontHeight, 6);
        EXPECT_NEAR(rear.width, rearWidth, 6);
        EXPECT_NEAR(rear.height, rearHeight, 6);
        if (square) {
            ExpectPage(front, 1, Side::Front);
            ExpectPage(rear, 1, Side::Rear);
        }
        EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
    }
}

TEST_F(Older, TheGeneralRegisterTakesWorkModes1To5AndCarriesTheDoubleThickness) {
    Open(kOlder);
    // The error code counts the argument at fault from 101, leaving out the handle: the work mode
    // is the second, hence 102. The image register and the codeline calls below number theirs in
    // the same way.
    for (const int wmod : {0, 6, int{'e'}})
        EXPECT_EQ(DOV_SetRegister_General(kHandle, 1, static_cast<uint8_t>(wmod), 6, 0, 0, 0), 102)
            << wmod;
    // The work mode is wrong here too, so 101 shows that the first argument is checked before it.
    EXPECT_EQ(DOV_SetRegister_General(kHandle, 2, 6, 6, 0, 0, 0), 101);
    // 0x91 is the command that writes a register: a refused call must not have sent one.
    EXPECT_EQ(reader.exchanges(0x91).size(), 0U);

    // DOV_SetRegister_General has no parameter for the thickness. The value set here has to turn
    // up in byte 4 of the register that the next call writes.
    ASSERT_EQ(DOV_Set_2Thickness(kHandle, 3), 0);
    ASSERT_EQ(DOV_SetRegister_General(kHandle, 1, 5, 6, 9, 15, 1), 0);
    EXPECT_EQ(LastWritten(reader, 0x80),
              Block(16, {{0, 1}, {1, 5}, {3, 6}, {4, 3}, {5, 9}, {7, 15}, {8, 1}}));
    uint8_t thickness = 0;
    ASSERT_EQ(DOV_Get_2Thickness(kHandle, &thickness), 0);
    EXPECT_EQ(thickness, 3);

    // The badge byte comes as the reader has it.
    Answer(reader, 0x92, 0x80, Block(16, {{0, 1}, {1, 2}, {7, 3}}));
    uint8_t g[6] = {};
    ASSERT_EQ(DOV_GetRegister_General(kHandle, g, g + 1, g + 2, g + 3, g + 4, g + 5), 0);
    EXPECT_THAT(g, testing::ElementsAre(1, 2, 0, 0, 3, 0));
    // The null pointer is the fifth output, hence 105.
    EXPECT_EQ(DOV_GetRegister_General(kHandle, g, g + 1, g + 2, g + 3, nullptr, g + 5), 105);
}

TEST_F(Older, AnImageModeBringsItsCalibrationPagesAndModeZeroLeavesNoImage) {
    OpenWith(1, kOlder);
    const DOV_REG_WINDOWS windows = {};
    // Each call has one argument out of range and the rest valid, so that the code can point to
    // that one: the second, the eighth, the fifth and the tenth.
    EXPECT_EQ(DOV_SetRegister_Image(kHandle, 1, 6, 8, 3, 0, 0, 0, 0, 0, &windows), 102);
    EXPECT_EQ(DOV_SetRegister_Image(kHandle, 1, 2, 8, 3, 0, 0, 0, 156, 0, &windows), 108);
    EXPECT_EQ(DOV_SetRegister_Image(kHandle, 1, 2, 8, 3, 3, 0, 0, 0, 0, &windows), 105);
    EXPECT_EQ(DOV_SetRegister_Image(kHandle, 1, 2, 8, 3, 0, 0, 0, 0, 0, nullptr), 110);
    reader.forgetExchanges();

    // The first argument is the mode, here 0. The crop 0x81 is accepted, since its two low bits
    // are 1, and byte 8 carries that 1. A crop of 3 was refused above.
    ASSERT_EQ(DOV_SetRegister_Image(kHandle, 0, 3, 4, 3, 0x81, 1, 70, 10, 20, &windows), 0);
    // Byte 3 is 6 for the older reader, and only the crop's two low bits go.
    EXPECT_EQ(
        LastWritten(reader, 0x83),
        Block(32, {{2, 3}, {3, 6}, {4, 4}, {6, 3}, {8, 1}, {10, 1}, {11, 70}, {12, 10}, {14, 20}}));
    // A header reads as command, argument, extra byte and decimal size. 92 reads a register, 91
    // writes one and 94 reads a page: the decode register is read, the image register written, and
    // then two calibration pages of 864 bytes are fetched.
    EXPECT_THAT(TakeHeaders(reader),
                testing::ElementsAre("92 81 00 16", "91 83 00 32", "94 60 01 864", "94 61 01 864"));
    const uint8_t id = Feed();
    // The sheet is fed and gets an id although it has no image, so it must still be freed.
    Receive(id, DOV_SEL_FRONT, DOV_ERR_IMAGE_FLAG);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);

    SetImages({.mode = 2});
    // The six pages 64 to 69 must be among the exchanges. Others may stand beside them, so the
    // match is a superset and not the exact list.
    EXPECT_THAT(TakeHeaders(reader),
                testing::IsSupersetOf({"94 64 01 864", "94 65 01 864", "94 66 01 864",
                                       "94 67 01 864", "94 68 01 864", "94 69 01 864"}));
    uint8_t v[9] = {};
    DOV_REG_WINDOWS got = {};
    // The offsets are those of the write above: byte 0 the mode, 2 the resolution, 4 the grey
    // depth. Byte 16 is the first window's x1.
    Answer(reader, 0x92, 0x83, Block(32, {{0, 2}, {2, 7}, {4, 8}, {6, 3}, {16, 4}}));
    ASSERT_EQ(DOV_GetRegister_Image(kHandle, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7,
                                    v + 8, &got),
              0);
    // The 60 is not in the reply, whose byte 11 is zero, so the library supplies it.
    EXPECT_THAT(v, testing::ElementsAre(2, 7, 8, 3, 0, DOV_CMP_HOST, 60, 0, 0));
    EXPECT_EQ(got.x1, 4);
}

TEST_F(Older, TheDecodeRegisterKeepsWhatItIsNotGiven) {
    Open(kOlder);
    // Bytes 5, 6, 9 and 10 have no parameter in DOV_SetRegister_Decode. They are preset so that
    // the write below shows whether the call read the register first and kept them.
    reader.setRegisterBytes(0x81, Block(16, {{5, 11}, {6, 12}, {9, 13}, {10, 14}}));
    // Unlike the setters above, this one gives 101 whichever of its arguments is out of range:
    // here the first, then the second, then the fourth.
    EXPECT_EQ(DOV_SetRegister_Decode(kHandle, 3, 2, 0, 0), 101);
    EXPECT_EQ(DOV_SetRegister_Decode(kHandle, 1, 4, 0, 0), 101);
    EXPECT_EQ(DOV_SetRegister_Decode(kHandle, 1, 2, 0, 2), 101);
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 2, 3, 0x81, 1), 0);
    // The arguments 2, 3, 0x81 and 1 land in bytes 0, 4, 8 and 12, and the four preset bytes are
    // unchanged.
    EXPECT_EQ(LastWritten(reader, 0x81),
              Block(16, {{0, 2}, {4, 3}, {5, 11}, {6, 12}, {8, 0x81}, {9, 13}, {10, 14}, {12, 1}}));
    DOV_REG_DECODE_EX decode = {};
    ASSERT_EQ(DOV_GetRegister_DecodeEx(kHandle, &decode), 0);
    // The 13 for oos is the preset byte 9, read back after the write.
    EXPECT_EQ(std::tuple(decode.mod, decode.mtyp, decode.otyp, decode.oos, decode.brcd),
              std::tuple(2, 3, 0x81, 13, 1));
}

TEST_F(Older, StatusRegistersAreTheReadersOwn) {
    Open({.model = "DOV7210"});
    DOV_REG_HWCONFIG_EX config = {};
    ASSERT_EQ(DOV_GetRegister_HWConfigEx(kHandle, &config), 0);
    EXPECT_EQ(std::tuple(config.pock, config.dovf, config.nbt, config.dovp, config.cfg1),
              std::tuple(12, 14, 64, 0, 0));

    // An exchange that fails is tried once more, a second later.
    uint8_t r[6] = {9, 9, 9, 9, 9, 9};
    // The first transfer of the next call fails. The call must still succeed, and the time it
    // takes shows the wait before the second try.
    reader.spoilTransfer(1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(DOV_GetRegister_Reader(kHandle, r, r + 1, r + 2, r + 3, r + 4, r + 5), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_THAT(r, testing::ElementsAre(1, 0, 0, 0, 0, 0));
    EXPECT_EQ(DOV_GetRegister_Reader(kHandle, r, r + 1, r + 2, r + 3, nullptr, r + 5), 105);

    reader.fillPocket(9);
    DOV_REG_SORTER sorter = {};
    ASSERT_EQ(DOV_GetRegister_Sorter(kHandle, &sorter), 0);
    // The state is indexed by the pocket's number, not from zero.
    EXPECT_EQ(sorter.state[9], 1);
    DOV_REG_DOCUMENT_EX document = {.version = 2, .id = 1};
    EXPECT_EQ(DOV_GetRegister_DocumentEx(kHandle, &document), 101);

    // The same call that worked for the DOV7210 is not supported by the DOV7200.
    Open(kOlder);
    EXPECT_EQ(DOV_GetRegister_Sorter(kHandle, &sorter), DOV_ERR_NOT_SUPPORTED);
}

TEST_F(Older, TheNewerGenerationsOwnExportsDoNothingAndTouchNoOutput) {
    OpenWith(1, kOlder);
    const uint8_t id = Feed();
    // One struct holds every output that the calls could write to, so a single comparison of its
    // bytes before and after covers them all.
    struct {
        uint8_t byte;
        uint32_t word;
        int32_t errorId;
        DOV_REG_SORTER_EX sorter;
        DOV_REG_GENERAL_EX general;
        DOV_REG_FEEDER feeder;
        DOV_REG_WINDOWS windows;
        DOV_REG_IMAGE_EX tail;
        DOV_DOC_BARCODE_REQ barcode;
        DOV_DOC_CODELINE_REQ codeline;
        DOV_DOC_PROCESS_PARAMS process;
        uint8_t image[9];
        char text[64];
    } out;
    std::memset(&out, 0x5A, sizeof out);
    // Copies the raw bytes, padding included, so that a stray write between two members shows as
    // well.
    const auto bytesOfOut = [&out] {
        std::array<uint8_t, sizeof out> bytes{};
        std::memcpy(bytes.data(), &out, sizeof out);
        return bytes;
    };
    const auto before = bytesOfOut();
    // Counted after the feed, whose own transfers must not spoil the comparison at the end.
    const uint64_t transfers = reader.transfers();

    uint8_t* const b = &out.byte;
    const std::function<DOV_RESULT()> calls[] = {
        [&] { return DOV_ReceiveDebugData(kHandle, 0, out.text, &out.word); },
        [&] { return DOV_Set_ScanUnit(1); },
        [&] { return DOV_Get_ScanUnit(b); },
        [&] { return DOV_DocFreeEx(kHandle, id, DOV_FREE_DOCUMENT); },
        [&] { return DOV_GetRegister_SorterEx(kHandle, 0, &out.sorter); },
        [&] { return DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0); },
        [&] { return DOV_AutoDocHandleEx(kHandle, 1, kBothSides, 0, "c", 1, &out.word, nullptr); },
        [&] { return DOV_DocStart(b, 0, 1000); },
        [&] { return DOV_DocWaitFeed(id); },
        [&] { return DOV_GetErrorId(kHandle, id, &out.errorId); },
        [&] { return DOV_SetRegister_GeneralEx(kHandle, &out.general); },
        [&] { return DOV_GetRegister_GeneralEx(kHandle, &out.general); },
        [&] { return DOV_GetRegister_Feeder(kHandle, &out.feeder); },
        [&] { return DOV_SetRegister_Feeder(kHandle, &out.feeder); },
        [&] { return DOV_SaveDocImage(id, DOV_SEL_FRONT, 0, 1, nullptr, out.text, &out.word); },
        [&] { return DOV_DeleteDocImage(id, DOV_SEL_FRONT); },
        [&] { return DOV_ExportDocImage(id, DOV_SEL_FRONT, &out.word, 0); },
        [&] { return DOV_ProcessDocImage(id, DOV_SEL_FRONT, &out.process); },
        [&] { return DOV_GetDocBarcode(id, DOV_SEL_FRONT, &out.barcode, out.text, 64); },
        [&] { return DOV_GetDocCodeline(id, DOV_SEL_FRONT, &out.codeline, out.text, 64); },
        [&] {
            uint8_t* const i = out.image;
            return DOV_GetRegister_ImageEx(kHandle, i, i + 1, i + 2, i + 3, i + 4, i + 5, i + 6,
                                           i + 7, i + 8, &out.windows, &out.tail);
        },
        [&] {
            // The null pointers at the end do not change the result: that the reader is of the
            // older generation is found before the arguments are judged.
            return DOV_SetRegister_ImageEx(kHandle, 1, 2, 8, 3, 1, 0, 60, 0, 0, nullptr, nullptr);
        },
    };
    // The calls are lambdas without a name, so the index printed on failure is what tells which
    // one it was.
    for (size_t call = 0; call < std::size(calls); ++call)
        EXPECT_EQ(calls[call](), DOV_ERR_NOT_SUPPORTED) << "call " << call;
    EXPECT_EQ(bytesOfOut(), before);
    EXPECT_EQ(reader.transfers(), transfers);
    // The document can still be freed, so neither DOV_DocFreeEx nor DOV_DeleteDocImage above took
    // it away.
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}

TEST_F(Older, TheHostStopsAtAFullPocketThatItWasToldToStopAt) {
    OpenWith(3, kOlder);
    uint32_t atOpen[2] = {};
    ASSERT_EQ(DOV_GetSdhModeEx(kHandle, atOpen, atOpen + 1, nullptr, nullptr), 0);
    EXPECT_THAT(atOpen, testing::Each(DOV_SDH_MASK_VALID)); // no pocket stops
    // The pocket is full, but no stop is set for it, so the next feed goes through.
    reader.fillPocket(1);
    uint8_t id = 9;
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), 0);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);

    // Pocket 6 is no pocket of this model, and pocket 31 keeps its stop.
    ASSERT_EQ(DOV_SetSdhModeEx(kHandle, 0x21, 1, 0, 0), 0);
    // In the mask bit 0 is pocket 1. 0x21 has bits 0 and 5, pockets 1 and 6, and only bit 0 is
    // read back beside the valid flag.
    uint32_t masks[2] = {};
    ASSERT_EQ(DOV_GetSdhModeEx(kHandle, masks, masks + 1, nullptr, nullptr), 0);
    EXPECT_THAT(masks, testing::ElementsAre(DOV_SDH_MASK_VALID | 1, DOV_SDH_MASK_VALID | 1));

    reader.forgetExchanges();
    // The refusal must also clear the id, which still holds that of the document just freed.
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), DOV_ERR_POCKET_1);
    EXPECT_EQ(id, 0);
    // One read of the status is all that is sent: the host decides by itself and gives the reader
    // no command to feed.
    EXPECT_THAT(TakeHeaders(reader), testing::ElementsAre("92 11 00 12"));

    ASSERT_EQ(DOV_SetSdhMode(kHandle, 0x0A), 0); // only pocket 2 stops now
    // Pocket 1 is still full, so this feed succeeds only because the new mode has replaced its
    // stop.
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), 0);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}

TEST_F(Older, ResetKnowsTheOlderTypesAndFreesTheDocumentsFirst) {
    OpenWith(1, kOlder);
    EXPECT_EQ(DOV_Reset(kHandle, 18), 101);
    EXPECT_EQ(DOV_Reset(kHandle, 65), 101);
    // Both types are refused before anything is sent to the reader.
    EXPECT_THAT(TakeHeaders(reader), testing::IsEmpty());
    const uint8_t id = Feed();
    ASSERT_NE(id, 0);
    reader.forgetExchanges();
    ASSERT_EQ(DOV_Reset(kHandle, DOV_RESET_DOCUMENTS), 0);
    // The single header is the reset: no separate command to free the document goes out, though
    // the library drops its record.
    EXPECT_THAT(TakeHeaders(reader), testing::ElementsAre("80 11 00 0"));
    EXPECT_EQ(DOV_DocFree(kHandle, id), DOV_ERR_INTERNAL); // the library holds it no longer
    EXPECT_EQ(reader.documentsHeld(), 0);
}

TEST_F(Older, ACodelineIsCutToTheCallersRoomAndNeverOverrunsIt) {
    OpenWith(1, kOlder);
    const uint8_t id = Feed();
    const std::string codeline = "E" + sim::SampleCodeline(1);
    // Room for 5 gives 4 characters, since the terminator takes the last place.
    EXPECT_EQ(Codeline(id, 5), Result(0, codeline.substr(0, 4)));
    // The size is the third argument without the handle, hence 103; the id is the first and the
    // text the second.
    EXPECT_EQ(Codeline(id, 0).first, 103);
    EXPECT_EQ(Codeline(0).first, 101);
    uint32_t size = 8;
    EXPECT_EQ(DOV_ReceiveCodeline(kHandle, id, nullptr, &size), 102);

    // A reader's text that fills the whole page has no terminator of its own.
    Answer(reader, 0x94, 0x10, Bytes(1024, 'E'));
    EXPECT_EQ(Codeline(id, 2000), Result(0, std::string(1024, 'E')));
    // At 1024 the text would fit but its terminator would not, so one character is lost. With 2000
    // above, all 1024 come through.
    EXPECT_EQ(Codeline(id, 1024), Result(0, std::string(1023, 'E')));
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}

TEST_F(Older, ATaggedRecordGivesItsCleanestSegment) {
    OpenWith(1, kOlder);
    // The replies below are records that start with "O" and hold segments, each a letter and a
    // codeline closed by 0x17. A '?' is a character that could not be read.
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 2, 0x82, 0), 0);
    const uint8_t id = Feed();
    Answer(reader, 0x94, 0x10,
           BytesOf("Oa12?4\x17"
                   "b1234\x17"));
    // Segment a has one '?' and segment b none, so b is given, with its letter, although a comes
    // first.
    EXPECT_EQ(Codeline(id), Result(0, std::string("b1234")));
    Answer(reader, 0x94, 0x10,
           BytesOf("Oa12?4\x17"
                   "b1?34\x17"));
    // With one '?' in each the first segment wins, and the result says that it has rejects.
    EXPECT_EQ(Codeline(id), Result(DOV_ERR_CODELINE_REJECTS, std::string("a12?4")));
    Answer(reader, 0x94, 0x10,
           BytesOf("Oa\x17"
                   "b\x17"));
    // Both segments are bare letters, so there is nothing to choose from, and the text is "O-".
    EXPECT_EQ(Codeline(id), Result(DOV_ERR_CODELINE_EMPTY, std::string("O-")));
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}

TEST_F(Older, ACodelineThatIsNeverReadyTimesOutAndNoneWantedGivesNine) {
    OpenWith(2, kOlder);
    // The reader keeps the codeline back, so the host has to give up by itself. This makes the
    // test last at least 3 seconds.
    reader.holdCodelines(true);
    const uint8_t id = Feed();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Codeline(id).first, DOV_ERR_CODELINE_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
    // The codeline's page must not be read before the reader says that it is ready.
    EXPECT_TRUE(reader.exchanges(0x94, 0x10).empty());
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);

    reader.holdCodelines(false);
    // A 0 as second argument asks for no codeline, and the call must say so with an empty text.
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 0, 0), 0);
    const uint8_t second = Feed();
    EXPECT_EQ(Codeline(second), Result(DOV_ERR_NO_CODELINE, std::string()));
    EXPECT_EQ(DOV_DocFree(kHandle, second), 0);
}

TEST_F(Older, ALargeImageComesInPiecesOfWholeBlocks) {
    OpenWith(1, kOlder);
    SetImages({});
    const uint8_t id = Feed();
    // Let the reader say that the front has 500 scan lines of 600 samples.
    reader.setTap([id](const sim::Exchange& exchange, Bytes& reply) {
        // Only the reply about this document is changed. Bytes 9 and 10 hold the scan lines and 11
        // and 12 the samples, high byte first: 500 is 1 and 244, 600 is 2 and 88.
        if (exchange.cmd == 0x92 && exchange.arg == 0x12 && exchange.ext == id) {
            reply.at(9) = 500 >> 8;
            reply.at(10) = 500 & 0xFF;
            reply.at(11) = 600 >> 8;
            reply.at(12) = 600 & 0xFF;
        }
    });
    // The raw image is a header of 3088 bytes and 500 * 600 = 300000 samples. One byte less than
    // that must be refused.
    Bytes image(3088 + 300000 - 1);
    auto size = static_cast<uint32_t>(image.size());
    EXPECT_EQ(DOV_ReceiveImage(kHandle, DOV_SEL_FRONT, id, image.data(), &size),
              DOV_ERR_PARAM_HANDOVER);
    reader.forgetExchanges();
    image.resize(3088 + 300000);
    size = static_cast<uint32_t>(image.size());
    ASSERT_EQ(DOV_ReceiveImage(kHandle, DOV_SEL_FRONT, id, image.data(), &size), 0);
    EXPECT_EQ(size, 3088U + 300000U);
    std::vector<uint32_t> pieces;
    for (const sim::Exchange& read : reader.exchanges(0x94, 0x20))
        pieces.push_back(read.size);
    // Two pieces of 128000 leave 44000 bytes, which are rounded up to 86 blocks of 512, or 44032.
    // The buffer has no room for the 32 bytes of padding, so they must not be stored there.
    EXPECT_THAT(pieces, testing::ElementsAre(128000, 128000, 44032));
    const auto header = raw::ReadHeader<raw::DOV_QR_HEADER>(image.data());
    EXPECT_EQ(std::tuple(header.scanLines, header.samples, header.dpiX, header.bitsPerSample),
              std::tuple(500, 600, 200, 8));
    // Table 96 is page 0x60: the header has to carry the calibration that was read from the
    // reader.
    EXPECT_EQ(header.gain[0][0], reader.calibrationTable(96)[0]);
    reader.setTap({});
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}

TEST_F(Older, AWindowIsCutFromTheFrontAndStopsAtItsEdges) {
    OpenWith(2, kOlder);
    SetImages({.windows = {4, 22, 20, 6, 200, 50, 32, 10}});
    const uint8_t id = Feed();
    uint8_t documentId = id;
    uint16_t lines = 0;
    // Only the number of scan lines is wanted. The call accepts null for the other outputs.
    ASSERT_EQ(DOV_GetRegister_Document(kHandle, &documentId, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, &lines, nullptr, nullptr),
              0);
    // Line 0 is the scan's last; the sheet's top edge lies 218 samples into the sensor, and the
    // scan starts 24 lines before the sheet.
    const sim::Image window = Decode(Receive(id, DOV_SEL_WINDOW1));
    // Lines count from the scan's end, so the window's left edge is its last line, 16 * (4 + 20) =
    // 384 from that end. Taking off the 24 lines before the sheet gives lines - 24 - 384. The top
    // is 352 - 218 = 134.
    EXPECT_LT(sim::Difference(window, sim::Crop(sim::SamplePage(1, Side::Front),
                                                {lines - 24 - 16 * 24, 16 * 22 - 218, 320, 96})),
              2);
    // Window 2 lies beyond the scan's end, and beyond the sensor's.
    reader.forgetExchanges();
    // An empty window is an error, and its page, 0x32, is not asked for at all.
    Receive(id, DOV_SEL_WINDOW2, DOV_ERR_IMAGE_EMPTY);
    EXPECT_TRUE(reader.exchanges(0x94, 0x32).empty());

    SetImages({.windows = {80, 50, 20, 10}});
    const uint8_t second = Feed();
    const Bytes clipped = Receive(second, DOV_SEL_WINDOW1);
    // The header is read straight from the buffer, so a shorter one has to end the test here.
    ASSERT_GE(clipped.size(), sizeof(raw::DOV_QR_HEADER));
    const auto header = raw::ReadHeader<raw::DOV_QR_HEADER>(clipped.data());
    EXPECT_EQ(std::tuple(int{header.scanLines}, int{header.samples}, header.gainStart()),
              std::tuple(std::min(320, lines - 1280), 864 - 800, 800));
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
    EXPECT_EQ(DOV_DocFree(kHandle, second), 0);
}

TEST_F(Older, ASortWaitsForTheReaderToHoldTheDocument) {
    OpenWith(1, kOlder);
    SetWorkMode(3);
    const uint8_t id = Feed();
    reader.forgetExchanges();
    ASSERT_EQ(DOV_SortDocument(kHandle, id), 0);
    const std::vector<std::string> headers = TakeHeaders(reader);
    // At least one exchange must come before the last two, which is the wait. How many there are
    // may vary, so only the last two are compared.
    ASSERT_GE(headers.size(), 3U);
    EXPECT_THAT(std::vector(headers.end() - 2, headers.end()),
                testing::ElementsAre("90 21 " + Hex(id) + " 0", "90 10 00 0"));
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
    EXPECT_EQ(reader.pocketed().size(), 1U);

    // A reader that never holds one tells why it does not, if it can.
    for (const auto& [error, expected] :
         {std::pair<int, int>{0x09, 8}, {0x00, DOV_ERR_NOT_READY}}) {
        // The status stays the same however often it is read, so the wait cannot succeed. Its byte
        // 4 is the error: 0x09 gives 8, and 0 leaves only the general answer.
        Answer(reader, 0x92, 0x11, Block(12, {{0, 1}, {4, static_cast<uint8_t>(error)}}));
        EXPECT_EQ(DOV_SortDocument(kHandle, 7), expected);
    }
    EXPECT_EQ(DOV_SortDocument(kHandle, 0), 101);
}

TEST_F(Older, ASingleAcquisitionWritesTheFilesNamedAndFreesTheDocument) {
    OpenWith(3, kOlder);
    SetImages({});
    char codeline[256];
    uint32_t size = sizeof codeline;
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, 1, nullptr, nullptr, nullptr, codeline, &size), 101);
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, 2, nullptr, nullptr, nullptr, nullptr, &size), 105);
    // The codeline needs room for at least 128 characters, so 127 is just too few.
    uint32_t small = 127;
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, 2, nullptr, nullptr, nullptr, codeline, &small), 106);
    // The refused calls must not have fed a sheet.
    EXPECT_EQ(reader.sheetsInHopper(), 3);

    ASSERT_EQ(DOV_SingleDocAcq(kHandle, DOV_FMT_BMP, "out/f.bmp", "out/r.bmp", "out/c.txt",
                               codeline, &size),
              0);
    const std::string expected = "E" + sim::SampleCodeline(1);
    // The size comes back as the length of the text without a terminator.
    EXPECT_EQ(std::string(codeline, size), expected);
    EXPECT_EQ(ReadText("out/c.txt"), expected);
    for (const auto& [file, side] :
         {std::pair{"out/f.bmp", Side::Front}, {"out/r.bmp", Side::Rear}}) {
        const sim::Image image = sim::ReadBmp(file);
        ExpectPage(sim::Crop(image, {4, 4, image.width - 8, image.height - 4}), 1, side);
    }
    EXPECT_EQ(reader.documentsHeld(), 0);

    // Nothing named, nothing written; a document without codeline gives 9.
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 0, 0), 0);
    // The last call put the text's length into size, so the room has to be set again.
    size = sizeof codeline;
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, DOV_FMT_BMP, nullptr, nullptr, nullptr, codeline, &size),
              DOV_ERR_NO_CODELINE);
    EXPECT_EQ(size, 0U);
    EXPECT_EQ(reader.documentsHeld(), 0);
    // The document without a codeline was still fed, freed and pocketed like the first.
    EXPECT_EQ(reader.pocketed().size(), 2U);

    SetWorkMode(2);
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, 2, nullptr, nullptr, nullptr, codeline, &size),
              DOV_ERR_NOT_READY);
}

TEST_F(Older, AFeedTellsOfAJamADoubleFeedAndAnEmptyHopper) {
    OpenWith(0, kOlder);
    reader.load(sim::SampleSheet(1), sim::Mishap::Jam);
    reader.load(sim::SampleSheet(2), sim::Mishap::DoubleFeed);
    uint8_t id = 9;
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), DOV_ERR_READER_1);
    EXPECT_EQ(id, 0);
    // The jam is cleared before the next feed, so that the double feed is reported for itself.
    ASSERT_EQ(DOV_Reset(kHandle, DOV_RESET_ERRORS), 0);
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), DOV_ERR_DOUBLE_FEED);
    // A double feed fails but leaves a document with an id, whereas the jam gave 0. The reset that
    // follows releases it.
    ASSERT_NE(id, 0);
    EXPECT_EQ(DOV_Reset(kHandle, DOV_RESET_DOCUMENTS), 0);
    // A sheet that is not picked is no document read, though the reader gave it an id.
    reader.load(sim::SampleSheet(3), sim::Mishap::NoPick);
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), DOV_ERR_NO_DOCUMENT);
    ASSERT_NE(id, 0);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
    // The sheet is still in the hopper, so the next feed takes it and succeeds.
    EXPECT_EQ(reader.sheetsInHopper(), 1);
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), 0);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), DOV_ERR_NO_DOCUMENT);
    // An empty hopper gives the same code as a sheet not picked. The id tells them apart: only a
    // nonzero one has to be freed.
    EXPECT_EQ(id, 0);
    // No record was left behind: a single acquisition needs an empty list.
    char codeline[128];
    uint32_t size = sizeof codeline;
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, DOV_FMT_BMP, nullptr, nullptr, nullptr, codeline, &size),
              DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(reader.documentsHeld(), 0);
}

TEST_F(Older, TheSorterStopsAtAFurtherPocketThatIsFull) {
    OpenWith(1, {.model = "DOV7210"});
    ASSERT_EQ(DOV_SetSdhModeEx(kHandle, 1 << 8, 0, 0, 0), 0); // pocket 9
    reader.fillPocket(9);
    uint8_t id = 0;
    // Bit 8 of the mask is pocket 9, yet its code is DOV_ERR_POCKET_7: the number in the name is
    // not that of the pocket.
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), DOV_ERR_POCKET_7);
    reader.emptyPocket(9);
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), 0);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}

TEST_F(Older, NoReplyMakesAnImageOrACodelineOverrunItsBuffer) {
    OpenWith(1, kOlder);
    SetImages({});
    const uint8_t id = Feed();
    // Receive() trims the image to its true length, so this is the smallest room that the image
    // fits in.
    const size_t room = Receive(id, DOV_SEL_FRONT).size();
    constexpr uint8_t kGuard = 0xA5;
    // True if the bytes from room on still have the guard value that the buffer was filled with.
    const auto guarded = [&](const Bytes& image) {
        return std::all_of(image.begin() + static_cast<ptrdiff_t>(room), image.end(),
                           [](uint8_t byte) { return byte == kGuard; });
    };
    // A reader that fills each piece to the size asked for, whole blocks at the end.
    reader.setTap([](const sim::Exchange& exchange, Bytes& reply) {
        if (exchange.cmd == 0x94 && exchange.arg == 0x20)
            reply.resize(exchange.size, 0x77);
    });
    // The buffer is larger than the size that the call is told, so an overrun lands in guard bytes
    // that can be checked and not in foreign memory.
    Bytes padded(room + 1024, kGuard);
    auto paddedSize = static_cast<uint32_t>(room);
    EXPECT_EQ(DOV_ReceiveImage(kHandle, DOV_SEL_FRONT, id, padded.data(), &paddedSize), 0);
    EXPECT_TRUE(guarded(padded));
    reader.setTap({});

    // Each of the first 12 transfers is spoilt in turn, so that the fault falls on headers as well
    // as replies. The results are discarded, since a spoilt exchange may fail or be retried; only
    // the bounds count.
    for (uint64_t n = 1; n <= 12; ++n) {
        for (const auto fault : {sim::TransferFault::Garble, sim::TransferFault::Short}) {
            Bytes image(room + 64, kGuard);
            auto size = static_cast<uint32_t>(room);
            reader.spoilTransfer(n, fault);
            static_cast<void>(DOV_ReceiveImage(kHandle, DOV_SEL_FRONT, id, image.data(), &size));
            std::string text(64, static_cast<char>(kGuard));
            uint32_t textSize = 16;
            reader.spoilTransfer(n, fault);
            static_cast<void>(DOV_ReceiveCodeline(kHandle, id, text.data(), &textSize));
            // A call may need fewer than n transfers. The fault would then still be waiting and
            // hit a later call.
            reader.cancelSpoil();
            EXPECT_LE(size, room);
            EXPECT_TRUE(guarded(image)) << n;
            // The size must stay below the 16 allowed, because the terminator takes one of them.
            EXPECT_LT(textSize, 16U);
            EXPECT_TRUE(std::all_of(text.begin() + 16, text.end(), [](char c) {
                return c == static_cast<char>(kGuard);
            })) << n;
        }
    }
    sim::TakeBreaches(); // a host that was misled may well breach the protocol
}

// A colour side decodes to three bytes a pixel, far more than its raw image holds, and the decoder
// reads grey alone.
TEST_F(Older, ABarcodeIsNotLookedForInAColourSide) {
    OpenWith(1, kOlder);
    SetImages({.mode = 2});
    const uint8_t id = Feed();
    const Bytes front = Receive(id, DOV_SEL_FRONT);
    char text[64] = {};
    uint32_t room = sizeof text;
    EXPECT_EQ(DOV_GetBarcode(kHandle, front.data(), static_cast<uint32_t>(front.size()), 128, text,
                             &room, 0),
              DOV_ERR_DI_BARCODE);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}

#ifdef DOV_HAVE_ZXING
TEST_F(Older, ABarcodeIsReadFromTheRawFront) {
    OpenWith(1, kOlder);
    SetImages({});
    const uint8_t id = Feed();
    const Bytes front = Receive(id, DOV_SEL_FRONT);
    char text[64] = {};
    uint32_t room = sizeof text;
    ASSERT_EQ(DOV_GetBarcode(kHandle, front.data(), static_cast<uint32_t>(front.size()), 128, text,
                             &room, 0),
              0);
    // The room goes in as the size of text and comes back as the length of the barcode.
    EXPECT_EQ(std::string(text, room), sim::SampleBarcode(1));

    // The rear has none: that is no failure, and the text is empty.
    const Bytes rear = Receive(id, DOV_SEL_REAR);
    // Filled with 'x' so that the check for zeros below proves that the call clears the whole
    // buffer and not just its first character.
    std::fill(std::begin(text), std::end(text), 'x');
    room = sizeof text;
    EXPECT_EQ(DOV_GetBarcode(kHandle, rear.data(), static_cast<uint32_t>(rear.size()), 128, text,
                             &room, 0),
              0);
    EXPECT_EQ(room, 0U);
    EXPECT_TRUE(std::all_of(std::begin(text), std::end(text), [](char c) { return c == 0; }));
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
}
#endif

} // namespace
} // namespace dov::test
