/*
 * Checks how images are scaled by small whole-number ratios and how five-plane images are cut down
 * to three colours. An image is sized from its header, filled with calibration rows and pixels as
 * one run, changed in place, and then compared as everything behind the header. That way a
 * calibration row that is lost or misplaced shows up as surely as a wrong pixel.
 */
#include "images/resample.h"

#include <gmock/gmock.h>

namespace dov::usb {
namespace {

using Bytes = std::vector<uint8_t>;

// `content` is the calibration rows and the pixels.
void Fill(DOV_IMAGE_OBJECT& image, const raw::DOV_QO_HEADER& header, const Bytes& content) {
    ASSERT_EQ(image.reset(header), DOV_ST_OK);
    // The copy below starts at the calibration rows and runs on into the pixels, so a length that
    // differs from the size computed by reset would leave a gap or overrun the image.
    ASSERT_EQ(image.bytes().size(), sizeof header + content.size());
    std::copy(content.begin(), content.end(), image.calibration().data());
}

Bytes ContentOf(const DOV_IMAGE_OBJECT& image) {
    return {image.bytes().begin() + sizeof(raw::DOV_QO_HEADER), image.bytes().end()};
}

// At 3 of 2, 91 lies between 30 and 200: 71 is two thirds of the way up to it and 127 a third of
// the way beyond it. Where no row follows, the last one stands unmixed, as 90 does in the first
// case. At 1 of 2, the odd row 99 is dropped.
TEST(Resampling, EachRatioFollowsItsRule) {
    const struct {
        Ratio ratio;
        Bytes in, out;
    } cases[] = {
        {Dev_GetResampleRatios(1).rows, {30, 90}, {30, 70, 90}},
        {{3, 2}, {30, 91, 200, 0, 11}, {30, 71, 127, 200, 66, 3, 11}},
        {{1, 2}, {10, 13, 13, 10, 99}, {11, 12}},
        {Dev_GetResampleRatios(3).rows, {5, 100, 51, 7, 9, 12}, {5, 76, 7, 10}},
        {Dev_GetResampleRatios(2).rows, {5, 10, 42, 200}, {5, 20, 148}},
        {Dev_GetResampleRatios(4).rows,
         {0, 40, 80, 120, 160, 200},
         {0, 30, 60, 90, 120, 150, 180, 200}},
        {Dev_GetResampleRatios(5).rows, {13, 10}, {13, 11, 10, 10}},
    };
    for (const auto& [ratio, in, out] : cases) {
        DOV_IMAGE_OBJECT image;
        Fill(image, {.scanLines = static_cast<uint32_t>(in.size()), .samples = 1}, in);
        image.ratios.rows = ratio;
        ASSERT_EQ(Img_Resample(image), DOV_ST_OK);
        EXPECT_EQ(ContentOf(image), out) << +ratio.out << " of " << +ratio.in;
    }
}

TEST(Resampling, TakesTheCalibrationRowsAlongAndStaysInTheCallersBuffer) {
    const raw::DOV_QO_HEADER header{.scanLines = 2, .samples = 2, .shadingMode = 1};
    const Bytes in = {3, 9, /* pixels */ 30, 90, 60, 0};
    const Bytes out = {3, 7, 9, /* pixels */ 30, 70, 90, 50, 36, 30, 60, 20, 0};
    for (const bool fits : {true, false}) {
        // The second pass gives a buffer one byte too short for the result. The input still fits,
        // so it is Img_Resample that refuses.
        Bytes buffer(sizeof header + out.size() - (fits ? 0 : 1));
        DOV_IMAGE_OBJECT image(buffer);
        Fill(image, header, in);
        image.ratios = Dev_GetResampleRatios(0x11);
        ASSERT_EQ(Img_Resample(image), fits ? DOV_ST_OK : DOV_ST_BAD_VALUE);
        if (fits) {
            EXPECT_EQ(Bytes(buffer.begin() + sizeof header, buffer.end()), out);
            // The pixels start one byte later than before, because the calibration row has grown
            // from two values to three.
            EXPECT_EQ(raw::ReadHeader<raw::DOV_QO_HEADER>(buffer.data()).pixelOffset, 35U);
        }
    }
}

TEST(Resampling, FivePlanesKeepTheirColoursAndASharedDarkRow) {
    DOV_IMAGE_OBJECT image;
    Fill(image,
         {.type = raw::QoType::FivePlaneSwapped, .scanLines = 2, .samples = 1, .shadingMode = 5},
         {1, 2, 3, 4, 5, /* dark */ 6, /* pixels */ 10, 11, 12, 13, 14, 20, 21, 22, 23, 24});
    // Each scan line keeps its planes 0, 1 and 3, so 10 to 14 becomes 10, 11, 13. The calibration
    // keeps its first three values, and the dark value 6 moves up behind them.
    ASSERT_EQ(Img_ReorderPlanes(image), DOV_ST_OK);
    EXPECT_EQ(ContentOf(image), (Bytes{1, 2, 3, 6, 10, 11, 13, 20, 21, 23}));
    EXPECT_EQ(image.header().type, raw::QoType::ColorSwapped);
}

} // namespace
} // namespace dov::usb
