// What the host makes of the sensor's data.
#include "host_images_fixture.h"
#include "wire.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace dov::test {
namespace {

using HostPipeline = HostImagesTest;
using sim::View;

// A sheet drawn by the simulator goes through the reader, and what the host hands back is compared
// with the same page drawn directly; the tests below work the same way. The register is set before
// Feed, so each document is scanned under the mode that it is checked for. A difference below 2
// leaves room for rounding, but not for a wrong view or side.
TEST_F(HostPipeline, EveryModeGivesThePageAsItWasFed) {
    OpenA4();
    const struct {
        uint8_t mod;
        View view;
        bool infrared;
    } modes[] = {{1, View::Grey, false},
                 {2, View::Colour, false},
                 {3, View::RedDropped, false},
                 {7, View::Grey, true},
                 {8, View::Colour, true}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(int{mode.mod});
        SetImage({.mod = mode.mod});
        // The mode number doubles as the page number. An image left over from the mode before
        // would show another page and fail the comparison.
        Feed(sim::SampleSheet(mode.mod));
        EXPECT_LT(sim::Difference(Received(DOV_SEL_FRONT), Front(mode.mod, mode.view)), 2);
        EXPECT_LT(sim::Difference(Received(DOV_SEL_REAR), Rear(mode.mod, mode.view)), 2);
        if (mode.infrared) {
            EXPECT_LT(sim::Difference(Received(DOV_SEL_IR_FRONT), Front(mode.mod, View::Infrared)),
                      2);
            EXPECT_LT(sim::Difference(Received(DOV_SEL_IR_REAR), Rear(mode.mod, View::Infrared)),
                      2);
        } else {
            // Without an infrared mode the selector has to be refused with -9, not answered with
            // an empty image.
            EXPECT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_IR_FRONT, 0), -9);
        }
    }
}

TEST_F(HostPipeline, RescalesToTheResolutionAskedForUnlessToldNotTo) {
    OpenA4();
    const struct {
        uint8_t res;
        uint32_t rescale;
        int dpi;
    } cases[] = {{4, 1, 100}, {6, 1, 300}, {4, 0, 200}, {6, 0, 200}};
    // With `rescale` at 0 the `res` values 4 and 6 have no effect: both images stay at 200 dpi.
    for (const auto& c : cases) {
        SetImage({.res = c.res, .rescale = c.rescale});
        Feed(sim::SampleSheet(5));
        const sim::Image front = Received(DOV_SEL_FRONT);
        // The resolution is taken from the decoded BMP, so it has to be written into the file as
        // well as used for the scaling.
        EXPECT_EQ(front.dpi, c.dpi);
        // The sample cheque is 7 inches wide, which makes 700, 2100 and 1400 dots at 100, 300 and
        // 200 dpi. Sample pages are drawn at 200 dpi, so the content is checked by identity
        // instead of dot by dot.
        EXPECT_NEAR(front.width, 7 * c.dpi, 3);
        EXPECT_EQ(sim::Identify(front), (sim::PageIdentity{5, sim::Side::Front}));
    }
}

TEST_F(HostPipeline, CroppingMirroringAndToneFollowTheRegister) {
    OpenA4();
    // The reader's own crop mode, in the low bits, is for images that it processes itself.
    for (const uint8_t crop : {0, 1, 2, 128, 129, 130}) {
        SCOPED_TRACE(int{crop});
        SetImage({.crop = crop});
        Feed(sim::SampleSheet(1));
        const sim::Image front = Received(DOV_SEL_FRONT);
        // 0, 1 and 2 lack the bit 128 and give the whole bed; 128, 129 and 130 have it and give
        // the page alone.
        if (crop < kCropOnHost) {
            EXPECT_EQ(front.width, kBedWidth);
            EXPECT_EQ(front.height, kChequeBedHeight);
            // The cheque covers 1400 of the bed's 1728 dots, so the first column, halfway down,
            // lies on the black bed beside it.
            EXPECT_EQ(front.at(0, front.height / 2), 0);
        } else {
            EXPECT_LT(sim::Difference(front, Front(1)), 2);
        }
    }

    // SetImage writes every field, so those not named here go back to their defaults. That
    // restores the host's cropping, without which the front could not be compared with Front(2).
    SetImage({.brightness = -25, .mirrorRear = 0});
    Feed(sim::SampleSheet(2));
    // The page itself is unchanged, so the difference measures the shift in tone alone: about 32
    // grey levels for a brightness of -25.
    EXPECT_NEAR(sim::Difference(Received(DOV_SEL_FRONT), Front(2)), 32, 2);
    // Left unmirrored, the rear cannot be identified as any page, which tells this image from one
    // that the host has mirrored.
    EXPECT_EQ(sim::Identify(Received(DOV_SEL_REAR)), std::nullopt);
}

TEST_F(HostPipeline, TurnsAChequeThatStandsOnEnd) {
    OpenA4();
    // A sheet turned one way looks turned the other way from behind. The front therefore stands
    // anticlockwise and the rear clockwise, and the host has to turn the two sides in opposite
    // directions.
    sim::Sheet onEnd{.front = Turned(Front(3), false), .rear = Turned(Rear(3), true)};
    Feed(onEnd);
    EXPECT_LT(sim::Difference(Received(DOV_SEL_FRONT), Front(3)), 2);
    EXPECT_LT(sim::Difference(Received(DOV_SEL_REAR), Rear(3)), 2);

    // Fed lying down, the cheque has no need of a turn, so a clockwise one can come only from the
    // register.
    SetImage({.crop = kCropOnHost | kAlwaysTurn});
    Feed(sim::SampleSheet(3));
    EXPECT_LT(sim::Difference(Received(DOV_SEL_FRONT), Turned(Front(3), true)), 2);

    SetImage({.crop = kCropOnHost | kNeverTurn});
    Feed(onEnd);
    EXPECT_LT(sim::Difference(Received(DOV_SEL_FRONT), onEnd.front), 2);

    // The default settings turned this same sheet at the start of the test. With `form` at 7 it
    // has to stay as it was fed.
    SetImage({});
    onEnd.form = 7;
    Feed(onEnd);
    EXPECT_LT(sim::Difference(Received(DOV_SEL_FRONT), onEnd.front), 2);
}

// A cheque reader takes a cheque's left edge first, with the top at sample 0: the other way round
// from the A4 reader, so the turn that lays its sides down is another.
TEST_F(HostPipeline, AChequeReaderWithAThreeHundredDpiSensorLaysItsSidesDown) {
    Open({.model = "DOV5205AF", .hardware = {{23, 3}}});
    SetDecode({.mod = 1});
    const struct {
        uint8_t mod, res;
        int dpi;
    } cases[] = {{1, 2, 200}, {2, 2, 200}, {1, 4, 100}, {2, 6, 300}};
    // The cases take both colour modes to 200 dpi, then one to 100 and the other to 300, so the
    // turn is tried together with scaling down and with no scaling.
    for (const auto& c : cases) {
        // The unary plus turns each uint8_t into an int; otherwise the stream would print it as a
        // character.
        SCOPED_TRACE(testing::Message() << "mode " << +c.mod << ", resolution " << +c.res);
        SetImage({.mod = c.mod, .res = c.res});
        Feed(sim::SampleSheet(2));
        const View view = c.mod == 1 ? View::Grey : View::Colour;
        for (const auto& [selector, side] :
             {std::pair(DOV_SEL_FRONT, sim::Side::Front), {DOV_SEL_REAR, sim::Side::Rear}}) {
            const sim::Image image = Received(selector);
            EXPECT_EQ(image.dpi, c.dpi);
            EXPECT_NEAR(image.width, 7 * c.dpi, 3);
            // Width and height together show that the side was laid down: at 200 dpi it measures
            // 1400 by 640 dots, and one left on end would have these the other way round.
            EXPECT_NEAR(image.height, 3.2 * c.dpi, 3);
            EXPECT_EQ(sim::Identify(image), (sim::PageIdentity{2, side}));
            // The drawn sample has 200 dpi, so only images of that resolution can be compared with
            // it dot by dot.
            if (c.dpi == 200) {
                EXPECT_LT(sim::Difference(image, sim::SamplePage(2, side, view)), 2);
            }
        }
    }
}

// How far down a patch of the original has moved in the image.
int Drop(const sim::Image& original, const sim::Image& image, sim::Frame patch) {
    std::pair<long, int> best{LONG_MAX, 0};
    // Tries 25 rows by 13 columns of displacement and keeps the one with the smallest sum of grey
    // differences. The sideways shift is searched so that it does not spoil the match, but it is
    // not returned. A patch that moved more than 12 rows gives a meaningless result.
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            long misfit = 0;
            for (int y = patch.y; y < patch.y + patch.height; ++y) {
                for (int x = patch.x; x < patch.x + patch.width; x += 7)
                    misfit += std::abs(original.at(x, y) - image.at(x + dx, y + dy));
            }
            // Pairs compare by misfit first and then by `dy`, so equal misfits go to the smaller
            // `dy`. The LONG_MAX at the start loses to any real sum.
            best = std::min(best, {misfit, dy});
        }
    }
    return best.second;
}

// In degrees, from the first and last quarters of the codeline.
double Tilt(const sim::Image& image, int number, sim::Format format) {
    const sim::Image original = sim::SamplePage(number, sim::Side::Front, View::Grey, format);
    const sim::Frame line = sim::SampleCodelineFrame(format);
    const int quarter = line.width / 4;
    const sim::Frame left{line.x, line.y, quarter, line.height};
    const sim::Frame right{line.x + 3 * quarter, line.y, quarter, line.height};
    // Subtracting the left drop removes whatever shift the whole image has, and leaves the slope.
    // With quarters of 200 dots, a right end 3 dots lower over a distance of 600 gives 0.29
    // degrees; a positive result means that the right end is lower.
    const int drop = Drop(original, image, right) - Drop(original, image, left);
    return std::atan2(drop, right.x - left.x) * 180 / std::numbers::pi;
}

// Each case is a pair of paper format and angle of feeding, in degrees.
class FedAskew : public HostImagesTest,
                 public testing::WithParamInterface<std::tuple<sim::Format, double>> {};

TEST_P(FedAskew, ComesBackCroppedUprightStraightAndRead) {
    const auto [format, degrees] = GetParam();
    OpenA4("[IMAGE2]\nDESKEW=1\n");
    SetDecode({.mod = 1, .otyp = 4});
    Feed(Askew(41, degrees, format));
    EXPECT_EQ(Codeline(), "o" + sim::SampleCodeline(41));

    const sim::Image original = sim::SamplePage(41, sim::Side::Front, View::Grey, format);
    const sim::Image front = Received(DOV_SEL_FRONT);
    // These stop the test, because Tilt looks for the codeline near its place in the original. In
    // an image of another size it would compare unrelated dots.
    ASSERT_NEAR(front.width, original.width, 6);
    ASSERT_NEAR(front.height, original.height, 6);
    EXPECT_EQ(sim::Identify(front), (sim::PageIdentity{41, sim::Side::Front}));
    EXPECT_EQ(sim::Identify(Received(DOV_SEL_REAR)), (sim::PageIdentity{41, sim::Side::Rear}));
    // The tolerance is below the smallest angle fed, 0.7 degrees, so an image that was merely
    // cropped does not pass.
    EXPECT_NEAR(Tilt(front, 41, format), 0, 0.3);

#ifdef DOV_HAVE_ZXING
    DOV_DOC_BARCODE_REQ request{.ver = 1, .typ = 2};
    char text[32] = {};
    EXPECT_EQ(DOV_GetDocBarcode(id, DOV_SEL_FRONT, &request, text, sizeof text), 0);
    EXPECT_EQ(text, sim::SampleBarcode(41));
#endif
}

// Two formats by four angles make eight cases, with skews to both sides.
INSTANTIATE_TEST_SUITE_P(HostPipeline, FedAskew,
                         testing::Combine(testing::Values(sim::Format::Cheque, sim::Format::A4),
                                          testing::Values(-5.0, -0.7, 2.4, 5.0)));

// In degrees, from where the paper's top edge meets a third and two thirds of the way across an
// image that shows the black bed above it.
double TopEdgeTilt(const sim::Image& image) {
    // Walks down one column to the first dot of 128 or lighter. A column without paper gives the
    // image's height, and a cropped image gives 0 or little more, so the result means something
    // only with bed above the paper.
    const auto edge = [&](int x) {
        int y = 0;
        while (y < image.height && image.at(x, y) < 128)
            ++y;
        return y;
    };
    // On the bed's 1728 dots these are columns 576 and 1152. A skew of 3 degrees then shows as a
    // step of about 30 rows.
    const int left = image.width / 3, right = 2 * image.width / 3;
    return std::atan2(edge(right) - edge(left), right - left) * 180 / std::numbers::pi;
}

TEST_F(HostPipeline, StraightensOnlyWhenAskedTo) {
    OpenA4();
    SetImage({.crop = 0});
    Feed(Askew(1, 3));
    const sim::Image whole = Received(DOV_SEL_FRONT);
    EXPECT_EQ(whole.width, kBedWidth);
    EXPECT_NEAR(TopEdgeTilt(whole), 3, 0.3);

    // Feed frees the document that `id` names. The reader is opened anew here, so the number from
    // before must not be passed to it.
    id = 0;
    OpenA4("[IMAGE2]\nDESKEW=1\n");
    SetImage({.crop = 0});
    Feed(Askew(1, 3));
    EXPECT_NEAR(TopEdgeTilt(Received(DOV_SEL_FRONT)), 0, 0.3);

    // Here cropping on the host straightens although its low bits say uncropped. At 100 dpi the
    // straight cheque is 320 dots high; the box around one still askew by 3 degrees would be about
    // 356.
    SetImage({.mod = 2, .res = 4, .crop = kCropOnHost | kUncropped});
    Feed(Askew(1, 3));
    EXPECT_NEAR(Received(DOV_SEL_FRONT).height, 320, 3);
}

TEST_F(HostPipeline, WindowsAreCutFromTheBottomRightOfTheFront) {
    OpenA4();
    // One unit of a window is 16 dots here. Offsets 2 and 1 make 32 and 16 dots, and sizes 10 and
    // 5 make 160 and 80, so the cut begins 32 + 160 = 192 dots from the right and 16 + 80 = 96
    // from the bottom. The second window has no size and is refused below.
    SetImage({.windows = {2, 1, 10, 5, 0, 0, 0, 0}});
    Feed(sim::SampleSheet(1));
    const sim::Image window = Received(DOV_SEL_WINDOW1);
    // The front is saved without a reception of its own: receiving the window has already brought
    // it in.
    const sim::Image front = sim::DecodeBmp(Saved(DOV_SEL_FRONT));
    EXPECT_EQ(window.pixels,
              sim::Crop(front, {front.width - 192, front.height - 96, 160, 80}).pixels);
    EXPECT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_WINDOW2, 0), -9);

    // The first window starts 3200 dots from the right, beyond the paper's 1400, and is an error.
    // The second starts at 1280 and asks for 800, of which 120 are left, so it is cut short
    // instead of refused.
    SetImage({.windows = {200, 200, 1, 1, 80, 0, 50, 1}});
    Feed(sim::SampleSheet(2));
    EXPECT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_WINDOW1, 0), 1030);
    EXPECT_NEAR(Received(DOV_SEL_WINDOW2).width, 120, 2);
}

TEST_F(HostPipeline, AFailedReceptionEmptiesTheSlotAndCanBeRepeated) {
    OpenA4();
    Feed(sim::SampleSheet(1));
    // Spoils the one reply that matches both command and argument, then checks through the export
    // that the slot is empty (101). The tap is taken off before that, so later exchanges run
    // undisturbed.
    const auto failsWith = [&](uint8_t cmd, uint8_t arg, const std::function<void(Bytes&)>& spoil) {
        reader.setTap([=](const sim::Exchange& command, Bytes& reply) {
            if (command.cmd == cmd && command.arg == arg)
                spoil(reply);
        });
        const DOV_RESULT result = DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0);
        reader.setTap({});
        uint32_t handle = 0;
        EXPECT_EQ(DOV_ExportDocImage(id, DOV_SEL_FRONT, &handle, 0), 101);
        return result;
    };
    EXPECT_EQ(failsWith(kReadData, 0x20, [](Bytes& page) { page.resize(1000); }), 1008);
    EXPECT_EQ(failsWith(kReadRegister, 0x41, [](Bytes& block) { block[11] = 0xFF; }), 1025)
        << "samples";
    // The count of lines takes two bytes, and both have to be cleared to make it zero.
    EXPECT_EQ(failsWith(kReadRegister, 0x41, [](Bytes& block) { block[9] = block[10] = 0; }), 1008)
        << "lines";
    EXPECT_EQ(failsWith(kReadRegister, 0x41, [](Bytes& block) { block[5] = 0; }), 1025)
        << "orientation";
    EXPECT_EQ(failsWith(kReadRegister, 0x72, [](Bytes& info) { info[26] = 5; }), 1025) << "shading";
    // The same document, after five failed receptions: a failure must not use it up in the reader.
    EXPECT_LT(sim::Difference(Received(DOV_SEL_FRONT), Front(1)), 2);
}

} // namespace
} // namespace dov::test
