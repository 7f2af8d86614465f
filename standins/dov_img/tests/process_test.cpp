/*
 * Tests DI_Process on small pictures with known pixels and on a drawn page that leans. The small
 * ones pin down each step's arithmetic, the order of steps, and that a refused request leaves the
 * image alone. The page tests check the measured skew, in hundredths of a degree, and the size
 * after cropping and straightening.
 */
#include "test_image.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dov::test {
namespace {

TEST(Process, ExactSteps) {
    // Pixels are listed row by row. Clockwise, the left column read upwards becomes the top row,
    // 40 and 10. Brightness 50 adds 64, half of 128. With threshold 30 the pixel of 30 itself
    // stays white. The mirror with a turn shows that flips come before rotation.
    const struct {
        const char* what;
        DI_PROCESS_PARAMS params;
        std::vector<int> expected;
    } cases[] = {
        {"nothing", {}, {10, 20, 30, 40, 50, 60}},
        {"margins", {.margins = {1, 0, 2, 2}}, {0, 20, 0, 0, 50, 0}},
        {"inverted margins", {.margins = {3, 0, 1, 2}}, {10, 20, 30, 40, 50, 60}},
        {"mirror", {.flips = 1}, {30, 20, 10, 60, 50, 40}},
        {"upside down", {.flips = 2}, {40, 50, 60, 10, 20, 30}},
        {"clockwise", {.rotation = 90}, {40, 10, 50, 20, 60, 30}},
        {"mirror, then anticlockwise", {.flips = 1, .rotation = -90}, {10, 40, 20, 50, 30, 60}},
        {"brighter", {.brightness = 50}, {74, 84, 94, 104, 114, 124}},
        {"bilevel, 0 for black", {.conversion = 1, .threshold = 30}, {0, 0, 1, 1, 1, 1}},
        {"colour", {.conversion = 3}, {0x0A0A0A, 0x141414, 0x1E1E1E, 0x282828, 0x323232, 0x3C3C3C}},
    };
    for (const auto& c : cases) {
        const TestImage image(3, 2, Tens);
        EXPECT_EQ(image.process(c.params), DI_OK) << c.what;
        EXPECT_EQ(image.pixels(), c.expected) << c.what;
    }
}

TEST(Process, ContrastSpreadsAroundMidGrey) {
    const TestImage image(3, 1, [](int x, int) { return 108 + 20 * x; });
    ASSERT_EQ(image.process({.contrast = 50}), DI_OK);
    // The gain is 2, so 108, 20 below mid grey, lands 40 below it at 88. The tolerance covers the
    // rounding of the line's ends to whole inputs.
    EXPECT_THAT(image.pixels(), testing::Pointwise(testing::DoubleNear(1), {88, 128, 168}));
}

TEST(Process, ScalingCarriesTheResolutionAndKeepsTheDepth) {
    const TestImage image(
        300, 90, [](int, int) { return 0x804020; }, 24, 300);
    // Two thirds of 300 columns at 300 dpi give 200 at 200 dpi. The quarter turn then swaps width
    // with height and one resolution with the other.
    ASSERT_EQ(image.process({.xScale = 200 * 100.0 / 300, .rotation = 90}), DI_OK);
    const DI_IMAGE_INFO info = image.info();
    EXPECT_EQ(std::tuple(+info.width, +info.height, +info.xDpi, +info.yDpi),
              std::tuple(90, 200, 300.0, 200.0));
    EXPECT_THAT(image.pixels(), testing::Each(0x804020));

    ASSERT_EQ(image.process({.conversion = 1, .threshold = 200}), DI_OK);
    // Scaling works in grey, so this shows that the result returns to one bit.
    ASSERT_EQ(image.process({.yScale = 50}), DI_OK);
    EXPECT_EQ(image.info().bits, 1U);
}

TEST(Process, ARefusedRequestChangesNothingAndPrintsNothing) {
    const TestImage image(3, 2, Tens);
    testing::internal::CaptureStderr();
    // The first request pairs a bad scale with a valid flip, to show that no part of it is
    // applied.
    for (const DI_PROCESS_PARAMS& bad : {DI_PROCESS_PARAMS{.xScale = 1e9, .flips = 1},
                                         {.xScale = -5},
                                         {.yScale = std::nan("")},
                                         {.conversion = 4},
                                         {.brightness = 101}})
        EXPECT_EQ(image.process(bad), DI_ERR_ARGUMENT);
    EXPECT_EQ(image.process({.crop = 3, .deskew = 1}), DI_OK); // no page to be found
    EXPECT_EQ(TestImage(3, 2, [](int, int) { return 255; }).info(DI_ITEM_SKEW).skew, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_THAT(image.pixels(), testing::ElementsAre(10, 20, 30, 40, 50, 60));
}

// A page of 700 x 320 in the middle of 860 x 480, with dashed rules for print.
TestImage::Painter Leaning(double degrees, int background) {
    // Takes a pixel back into the page's own coordinates: u runs along its width and v down its
    // height, with the picture's centre, 429.5 and 239.5, at 350 and 160. Positive degrees lean
    // clockwise.
    const double sine = std::sin(degrees * std::numbers::pi / 180);
    const double cosine = std::cos(degrees * std::numbers::pi / 180);
    return [=](int x, int y) {
        const double u = (x - 429.5) * cosine + (y - 239.5) * sine + 350;
        const double v = (y - 239.5) * cosine - (x - 429.5) * sine + 160;
        if (u < 0 || u >= 700 || v < 0 || v >= 320)
            return background;
        // Rules 10 pixels high every 40, broken into dashes of 12 every 20, inside a blank border
        // at least 30 wide.
        const bool print =
            u > 40 && u < 660 && v > 30 && v < 290 && int(v) % 40 < 10 && int(u) % 20 < 12;
        return print ? 20 : 220;
    };
}

TEST(Page, IsCroppedAndStraightenedInOneCallOrTwo) {
    for (const double degrees : {-5.0, -0.6, 0.0, 2.3, 5.0}) {
        for (const bool inOneCall : {true, false}) {
            SCOPED_TRACE(testing::Message() << degrees << (inOneCall ? " in one call" : ""));
            const TestImage image(860, 480, Leaning(degrees, 5));
            // In one call this asks for nothing and must succeed without a change; otherwise it
            // cuts the border and leaves the page leaning.
            ASSERT_EQ(image.process({.crop = inOneCall ? 0U : 1U}), DI_OK);
            EXPECT_NEAR(image.info(DI_ITEM_SKEW).skew, degrees * 100, 15);

            ASSERT_EQ(image.process({.crop = inOneCall ? 3U : 2U, .deskew = 1}), DI_OK);
            const DI_IMAGE_INFO info = image.info();
            EXPECT_NEAR(info.width, 700, 4);
            EXPECT_NEAR(info.height, 320, 4);
            const std::vector<int> pixels = image.pixels();
            // The second row must be blank paper: the background is 5 and print is 20, so a darker
            // remnant of either would fall below the limit.
            EXPECT_GT(
                *std::min_element(pixels.begin() + info.width, pixels.begin() + 2 * info.width),
                60);
            EXPECT_EQ(image.info(DI_ITEM_SKEW).skew, 0);
        }
    }
}

TEST(Page, WithoutEdgesItIsStraightenedByItsPrint) {
    // Background and paper are both 220, so no edge shows and the skew has to come from the
    // dashes.
    const TestImage image(860, 480, Leaning(3, 220));
    EXPECT_NEAR(image.info(DI_ITEM_SKEW).skew, 300, 20);
    ASSERT_EQ(image.process({.crop = 2, .deskew = 1}), DI_OK);
    EXPECT_NEAR(image.info(DI_ITEM_SKEW).skew, 0, 20);
    // Paper is 220, so 255 in the corner can only be the white that fills what the turn opened.
    EXPECT_EQ(image.pixels().front(), 255);
}

} // namespace
} // namespace dov::test
