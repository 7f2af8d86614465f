// DOV_ReceiveImage and DOV_ConvertImage without host image processing.
#include "scanning_fixture.h"

#include <cmath>

namespace dov::test {
namespace {

using sim::Side;
using sim::View;

// A test opens a simulated reader, chooses the image settings, feeds a page and compares what
// arrives with SamplePage, the simulator's own picture of it.
class RawImage : public ScanningTest {};

// The mean of one channel over one cell of a grid of 7 by 4.
double CellMean(const sim::Image& image, int column, int row, int channel) {
    double sum = 0;
    int count = 0;
    // The limits come from integer division, so neighbouring cells meet without gap or overlap
    // even where 7 or 4 does not divide the size: a width of 705 gives column 1 the pixels 100 to
    // 200. The image must be at least 7 by 4, or a cell has no pixel and its mean is 0 / 0.
    for (int y = image.height * row / 4; y < image.height * (row + 1) / 4; ++y) {
        for (int x = image.width * column / 7; x < image.width * (column + 1) / 7; ++x, ++count)
            sum += image.at(x, y, channel);
    }
    return sum / count;
}

// For images of different resolutions.
double WorstCellDifference(const sim::Image& a, const sim::Image& b) {
    // Different channel counts score 255 at once, and the loop is then skipped.
    double worst = a.channels == b.channels ? 0 : 255;
    for (int cell = 0; cell < 28 * a.channels && worst < 255; ++cell) {
        // The index runs over columns, then rows, then channels: cell 38 of a colour image is
        // column 3, row 1, channel 1.
        const int column = cell % 7, row = cell / 7 % 4, channel = cell / 28;
        worst = std::max(
            worst, std::abs(CellMean(a, column, row, channel) - CellMean(b, column, row, channel)));
    }
    return worst;
}

const std::map<int, uint8_t> kSensor300 = {{23, 3}};
// The keys are positions in the hardware configuration, 14 for the front unit and 15 for the rear.
// A unit of 16 delivers its ultraviolet image as a pair, one of 19 as a single image.
const std::map<int, uint8_t> kPairUnits = {{14, 16}, {15, 16}};
const std::map<int, uint8_t> kSingleUvUnits = {{14, 19}, {15, 19}};

TEST_F(RawImage, BothSidesMatchThePaperInEveryModeAndAtEveryFirmwareLevel) {
    // Modes 5 and 6 record an ultraviolet image besides the grey or colour one and so come with
    // units in bytes 14 and 15. Only the visible image is compared here.
    const struct {
        uint8_t mode;
        View view;
        sim::Config config;
    } cases[] = {
        {1, View::Grey, {}},
        {3, View::RedDropped, {.shadingMode = 6}},
        {2, View::Colour, {.shadingMode = 5}},
        {5, View::Grey, {.hardware = kPairUnits}},
        {5, View::Grey, {.hardware = kSingleUvUnits}},
        {6, View::Colour, {.shadingMode = 3, .hardware = kPairUnits}},
        {2, View::Colour, {.firmwareLevel = 112}},
        {2, View::Colour, {.firmwareLevel = 115}},
        {1, View::Grey, {.firmwareLevel = 120}},
    };
    for (const auto& [mode, view, config] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << +mode << ", level " << config.firmwareLevel);
        OpenWith(1, config);
        SetImages({.mode = mode});
        const uint8_t id = Feed();
        EXPECT_LT(sim::Difference(ReceivePicture(id, DOV_SEL_FRONT),
                                  sim::SamplePage(1, Side::Front, view)),
                  2);
        EXPECT_LT(
            sim::Difference(ReceivePicture(id, DOV_SEL_REAR), sim::SamplePage(1, Side::Rear, view)),
            2);
        // Checked within the loop, so that the trace names the case that broke the protocol.
        EXPECT_EQ(sim::Breaches(), "");
    }
}

// The reader keeps one count of readings for the document. Where one unit also reads with the lamp
// off, each scan line counts three, also on the side whose unit takes only two readings.
TEST_F(RawImage, MixedUltravioletUnitsGiveEachSideItsWholePage) {
    const std::map<int, uint8_t> cases[] = {{{14, 19}, {15, 16}}, {{14, 16}, {15, 19}}};
    for (const auto& units : cases) {
        SCOPED_TRACE(testing::Message() << "front unit " << +units.at(14));
        OpenWith(2, {.hardware = units});
        SetImages({.mode = 5});
        Feed();
        const uint8_t id = Feed();
        for (const Side side : {Side::Front, Side::Rear}) {
            const sim::Image image =
                ReceivePicture(id, side == Side::Front ? DOV_SEL_FRONT : DOV_SEL_REAR);
            EXPECT_LT(sim::Difference(image, sim::SamplePage(2, side, View::Grey)), 2);
            EXPECT_EQ(sim::Identify(image), (sim::PageIdentity{2, side}));
        }
        // Ultraviolet images keep the background, so the two sides' are of one size.
        const sim::Image front = ReceivePicture(id, DOV_SEL_UV_FRONT);
        const sim::Image rear = ReceivePicture(id, DOV_SEL_UV_REAR);
        EXPECT_EQ(std::pair(front.width, front.height), std::pair(rear.width, rear.height));
        EXPECT_EQ(sim::Breaches(), "");
    }
}

TEST_F(RawImage, ComesAtTheResolutionAskedForFromEitherSensor) {
    // The sizes follow from a page of 1400 by 640 at 200 dpi. Resolution 2 keeps it, 4 halves both
    // sides, 1 only the width and 3 only the height; 6 is 300 dpi and gives 1400 x 3 / 2 = 2100 by
    // 960.
    const struct {
        uint8_t mode, resolution;
        int width, height;
        std::map<int, uint8_t> hardware;
    } cases[] = {
        {1, 1, 700, 640, {}},          {1, 3, 1400, 320, {}},
        {2, 4, 700, 320, {}},          {6, 4, 700, 320, kPairUnits},
        {1, 6, 2100, 960, {}},         {2, 6, 2100, 960, kSensor300}, // several chunks
        {1, 2, 1400, 640, kSensor300}, {2, 4, 700, 320, kSensor300},
    };
    for (const auto& [mode, resolution, width, height, hardware] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << +mode << ", resolution " << +resolution);
        OpenWith(1, {.hardware = hardware});
        SetImages({.mode = mode, .resolution = resolution});
        const sim::Image front = ReceivePicture(Feed(), DOV_SEL_FRONT);
        ASSERT_NEAR(front.width, width, 6);
        ASSERT_NEAR(front.height, height, 6);
        const View view = mode == 1 ? View::Grey : View::Colour;
        EXPECT_LT(WorstCellDifference(front, sim::SamplePage(1, Side::Front, view)), 8);
        EXPECT_EQ(sim::Breaches(), "");
    }
}

TEST_F(RawImage, TheSecondScanUnitHasTablesOfItsOwnAndNoCodeline) {
    for (const uint8_t mode : {1, 2}) {
        OpenWith(1, {.hardware = {{42, 1}}});
        SetImages({.mode = mode});
        ASSERT_EQ(DOV_Set_ScanUnit(1), 0);
        const uint8_t id = Feed();
        const View view = mode == 1 ? View::Grey : View::Colour;
        EXPECT_LT(
            sim::Difference(ReceivePicture(id, DOV_SEL_REAR), sim::SamplePage(1, Side::Rear, view)),
            2);
        char text[8];
        uint32_t size = sizeof text;
        EXPECT_EQ(DOV_ReceiveCodeline(kHandle, id, text, &size), DOV_ERR_NO_CODELINE);
    }
}

TEST_F(RawImage, WindowsAreCutFromTheBottomRightCornerAt200Dpi) {
    const sim::Image page = sim::SamplePage(1, Side::Front);
    for (const uint8_t resolution : {2, 4}) {
        OpenWith(1);
        // Each window is four numbers in steps of 16 pixels: distance from the right edge,
        // distance from the bottom, width and height. The first has its left edge at 1400 - (4 +
        // 20) x 16 = 1016 and its top at 640 - (22 + 6) x 16 = 192. Resolution 4 halves whole
        // pages but not windows, so both passes expect the same crop.
        SetImages({.resolution = resolution, .windows = {4, 22, 20, 6, 50, 8, 32, 10}});
        const uint8_t id = Feed();
        EXPECT_LT(sim::Difference(ReceivePicture(id, DOV_SEL_WINDOW1),
                                  sim::Crop(page, {1400 - 24 * 16, 640 - 28 * 16, 320, 96})),
                  2);
        EXPECT_LT(sim::Difference(ReceivePicture(id, DOV_SEL_WINDOW2),
                                  sim::Crop(page, {1400 - 82 * 16, 640 - 18 * 16, 512, 160})),
                  2);
    }
}

TEST_F(RawImage, AColourWindowMayRunOffTheScanAt300Dpi) {
    OpenWith(1);
    SetImages({.mode = 2, .resolution = 6, .windows = {125, 2, 30, 10}});
    // Of 3 x 1448 lines, 4000 lie before the window: 114 whole scan lines, stretched to 171.
    EXPECT_NEAR(ReceivePicture(Feed(), DOV_SEL_WINDOW1).width, 171, 3);
}

TEST_F(RawImage, AnUltravioletImageComesAsAPairWhereTheUnitTakesOne) {
    const struct {
        uint8_t mode;
        std::map<int, uint8_t> hardware;
        char container;
    } cases[] = {{5, kPairUnits, 'C'}, {6, kPairUnits, 'C'}, {5, kSingleUvUnits, 'O'}};
    for (const auto& [mode, hardware, container] : cases) {
        OpenWith(1, {.hardware = hardware});
        SetImages({.mode = mode, .crop = 2});
        const uint8_t id = Feed();
        const Bytes raw = ReceiveRaw(id, DOV_SEL_UV_PAIR_FRONT);
        EXPECT_EQ(raw.at(1), container);

        // Ultraviolet images keep their border, so the page is found in the visible one.
        const sim::Image whole = ReceivePicture(id, DOV_SEL_FRONT);
        // The corner found in the visible image is applied to the ultraviolet one, so the two must
        // start at the same point of the scan. The top is sought five columns inside the left
        // edge, where the column crosses the paper.
        int left = 0, top = 0;
        while (whole.at(left, whole.height / 2) < 100)
            ++left;
        while (whole.at(left + 5, top) < 100)
            ++top;
        EXPECT_LT(sim::Difference(sim::Crop(Decode(raw), {left, top, 1400, 640}),
                                  sim::SamplePage(1, Side::Front, View::Ultraviolet)),
                  4); // the decoder multiplies by four, and rounding with it
    }
}

TEST_F(RawImage, RefusesWhatCannotBeDelivered) {
    OpenWith(2, {}, "[IMAGE]\nBUFSIZE=4000000\n");
    SetImages({.windows = {200, 0, 4, 4}});
    const uint8_t id = Feed();
    Bytes buffer(4000000);
    const auto receive = [&](uint8_t selector, uint8_t document, size_t room) {
        auto size = static_cast<uint32_t>(room);
        return DOV_ReceiveImage(kHandle, selector, document, buffer.data(), &size);
    };
    // The first two codes are 100 plus the position of the refused argument. Window 1 starts 200 x
    // 16 = 3200 pixels from the right edge, beyond a page of 1400, and is empty. The ultraviolet
    // image is refused because the mode in force records none.
    EXPECT_EQ(receive(DOV_SEL_IR_FRONT, id, buffer.size()), 101);
    EXPECT_EQ(receive(DOV_SEL_FRONT, 0, buffer.size()), 102);
    EXPECT_EQ(receive(DOV_SEL_WINDOW1, id, buffer.size()), DOV_ERR_IMAGE_EMPTY);
    EXPECT_EQ(receive(DOV_SEL_UV_FRONT, id, buffer.size()), DOV_ERR_IMAGE_FLAG);
    // A size of 0 stands for BUFSIZE from the settings. The call may then write up to 4000000
    // bytes, so the buffer must have that room.
    EXPECT_EQ(receive(DOV_SEL_FRONT, id, 0), 0); // the setting's size

    const size_t needed = ReceiveRaw(id, DOV_SEL_FRONT).size();
    // The transfer just made is forgotten, so that the empty list proves that a buffer one byte
    // short is refused before any 0x94 command goes out.
    reader.forgetExchanges();
    EXPECT_EQ(receive(DOV_SEL_FRONT, id, needed - 1), DOV_ERR_PARAM_HANDOVER);
    EXPECT_THAT(reader.exchanges(0x94), testing::IsEmpty());

    SetImages({.mode = 0});
    EXPECT_EQ(receive(DOV_SEL_FRONT, Feed(), buffer.size()), DOV_ERR_IMAGE_FLAG);
    EXPECT_EQ(DOV_ConvertImage(kHandle, "BM", DOV_FMT_JPEG, nullptr, "a.jpg", 0),
              DOV_ERR_IMGLIB_MISSING);
}

TEST_F(RawImage, DoesNotTrustTheSizesThatTheReaderReports) {
    const struct {
        size_t offset; // in the document block
        uint8_t value;
        DOV_RESULT result;
    } cases[] = {
        {11, 0x0B, DOV_ERR_PARAM_HANDOVER}, // more samples than any calibration table has
        {9, 0x0B, DOV_ERR_IMAGE_EMPTY},     // more scan lines than the page delivers
        {5, 0xFF, DOV_ERR_PARAM_HANDOVER},  // no orientation
    };
    OpenWith(1);
    const uint8_t id = Feed();
    Bytes buffer(16 << 20);
    for (const auto& lie : cases) {
        // The tap alters one byte in the replies to command 0x92 with argument 0x41. It takes its
        // case by value, because it stays set into TearDown, when the table is gone.
        reader.setTap([lie](const sim::Exchange& exchange, Bytes& reply) {
            if (exchange.cmd == 0x92 && exchange.arg == 0x41)
                reply.at(lie.offset) = lie.value;
        });
        auto size = static_cast<uint32_t>(buffer.size());
        EXPECT_EQ(DOV_ReceiveImage(kHandle, DOV_SEL_FRONT, id, buffer.data(), &size), lie.result);
    }
    // TearDown expects no breaches, so the ones provoked here are cleared.
    sim::TakeBreaches(); // the host was made to ask for too much
}

} // namespace
} // namespace dov::test
