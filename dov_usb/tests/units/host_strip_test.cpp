// The arithmetic on an older reader's strip before the host reads it.
#include "recognition/host_strip.h"

#include <gmock/gmock.h>

#include <numeric>
#include <vector>

namespace dov::usb {
namespace {

// Line x holds x + 1 in each of its samples.
std::vector<uint8_t> NumberedLines(uint32_t width, uint32_t height) {
    std::vector<uint8_t> strip(size_t{width} * height);
    // at / height is the line's number, so with two samples a line the bytes run 1, 1, 2, 2. The
    // values would wrap from the 256th line on.
    for (size_t at = 0; at < strip.size(); ++at)
        strip[at] = static_cast<uint8_t>(at / height + 1);
    return strip;
}

uint8_t Grey(int green, int red, int blue) {
    // The weights add up to 32768, so three equal samples keep their value. The division drops
    // fractions: Grey(6, 5, 0) is 175449 / 32768 = 5.35, which gives 5.
    return static_cast<uint8_t>((23434 * green + 6969 * red + 2365 * blue) / 32768);
}

TEST(HostStrip, ZonesCountScanLinesAtSevenPointEightSevenFourAMillimetre) {
    EXPECT_EQ(Ocr_ZoneLines(10), 78U);  // 78.74
    EXPECT_EQ(Ocr_ZoneLines(20), 157U); // 157.48
    EXPECT_EQ(Ocr_ZoneLines(0), 0U);
    // Fractions are cut off; rounding would give 2008 here.
    EXPECT_EQ(Ocr_ZoneLines(255), 2007U); // 2007.87
}

TEST(HostStrip, ColourBecomesGreyThreeLinesAtATimeFromTheEnd) {
    const uint32_t width = 100, height = 2;
    std::vector<uint8_t> strip = NumberedLines(width, height);
    Ocr_StripToGrey(strip, width, height);

    // By hand: line k is mixed with its neighbours as they stand when it is reached.
    std::vector<int> lines(width);
    std::iota(lines.begin(), lines.end(), 1);
    for (int k = 98; k >= 5; k -= 3) {
        lines[k] = Grey(lines[k], lines[k - 1], lines[k + 1]);
        lines[k - 1] = Grey(lines[k - 2], lines[k], lines[k - 1]);
        lines[k - 2] = Grey(lines[k - 1], lines[k - 2], lines[k - 3]);
    }
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t s = 0; s < height; ++s)
            EXPECT_EQ(strip[x * height + s], lines[x]) << "line " << x;
    }
    EXPECT_EQ(strip[0], 1);
    EXPECT_EQ(strip[99 * height], 100);
    EXPECT_NE(strip[3 * height], 4);
}

TEST(HostStrip, TheLastGroupOfAWholeStripMixesInBlack) {
    std::vector<uint8_t> strip = NumberedLines(6, 1);
    Ocr_StripToGrey(strip, 6, 1);
    const uint8_t five = Grey(6, 5, 0);
    const uint8_t four = Grey(4, five, 5);
    EXPECT_THAT(strip, testing::ElementsAre(1, 2, 3, Grey(four, 4, 3), four, five));
}

TEST(HostStrip, AColourStripOfFewerThanSixLinesStaysAsItCame) {
    for (uint32_t width = 0; width < 6; ++width) {
        std::vector<uint8_t> strip = NumberedLines(width, 3);
        const std::vector<uint8_t> before = strip;
        Ocr_StripToGrey(strip, width, 3);
        EXPECT_EQ(strip, before) << width;
    }
}

TEST(HostStrip, GainCorrectsEachSampleByItsSensorElement) {
    std::vector<uint8_t> gain(864);
    gain[700] = 128; // x 1.5
    gain[701] = 255; // x 1.996
    std::vector<uint8_t> strip = {100, 100, 200, 100, 100, 200};
    // Sample s of each line is multiplied by 1 + gain[700 + s] / 256 and cut off, so 199.6 gives
    // 199. A gain of 0 changes nothing, and the index starts again at 700 with each line.
    Ocr_CorrectStripGain(strip, 700, gain, 2, 3);
    EXPECT_THAT(strip, testing::ElementsAre(150, 199, 200, 150, 199, 200));
}

TEST(HostStrip, SamplesBeyondTheGainPageStayAsTheyCame) {
    const std::vector<uint8_t> gain(864, 64);
    std::vector<uint8_t> strip = {100, 100, 100, 100};
    // Elements 862 and 863 are the last of the 864, and their gain of 64 makes 100 * 1.25 = 125.
    // The other two samples would need elements 864 and 865.
    Ocr_CorrectStripGain(strip, 862, gain, 1, 4);
    EXPECT_THAT(strip, testing::ElementsAre(125, 125, 100, 100));
}

} // namespace
} // namespace dov::usb
