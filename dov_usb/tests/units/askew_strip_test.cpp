#include "recognition/askew_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dov::usb {
namespace {

constexpr uint32_t kWidth = 600;
constexpr uint32_t kHeight = 100;
constexpr uint8_t kPaper = 230;

// Scan lines of paper with white margins of 8 samples at either end, a block of ink 10 samples
// high every 20 scan lines along a line at `slope` rows for each scan line, and the dark bed
// below the paper's edge, which runs along the same slope 30 rows below the line.
struct TestStrip {
    explicit TestStrip(double slope) : samples(size_t{kWidth} * kHeight, kPaper) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const double line = 50 + slope * (x - (kWidth - 1) / 2.0);
            for (uint32_t y = 0; y < kHeight; ++y) {
                uint8_t& sample = at(x, y);
                if (y < 8 || y >= kHeight - 8)
                    sample = 255;
                else if (y > line + 30)
                    sample = 3;
                else if (x % 20 < 12 && std::abs(y - line) < 5)
                    sample = 20;
            }
        }
    }

    uint8_t& at(uint32_t x, uint32_t y) { return samples[size_t{x} * kHeight + y]; }

    // The middle row of the ink in the scan line, or -1.
    double inkRow(uint32_t x) {
        double rows = 0;
        int count = 0;
        for (uint32_t y = 0; y < kHeight; ++y) {
            if (at(x, y) == 20) {
                rows += y;
                ++count;
            }
        }
        return count > 0 ? rows / count : -1;
    }

    std::vector<uint8_t> samples;
};

TEST(AskewStrip, ALineThatFallsIsLevelledOnTheMiddleRowAndTheBedWhitened) {
    for (const double slope : {0.05, -0.05, 0.09}) {
        TestStrip strip(slope);
        Ocr_StraightenStrip(strip.samples, kWidth, kHeight);
        for (uint32_t x = 0; x < kWidth; x += 20) {
            const double row = strip.inkRow(x);
            // Blocks moved beyond the strip's ends are gone; every other one lies level.
            if (row >= 0) {
                EXPECT_NEAR(row, (kHeight - 1) / 2.0, 1.0) << slope << " at " << x;
            }
        }
        EXPECT_GE(strip.inkRow(kWidth / 2), 0) << slope;
        int dark = 0;
        for (const uint8_t sample : strip.samples)
            dark += sample < 20 ? 1 : 0;
        EXPECT_EQ(dark, 0) << slope;
    }
}

// A level line is left as it is, bed and all: the engine erases a straight edge itself.
TEST(AskewStrip, ALevelLineOrOneWithoutInkIsLeftAsItIs) {
    for (const double slope : {0.0, 0.003}) {
        TestStrip strip(slope);
        const std::vector<uint8_t> before = strip.samples;
        Ocr_StraightenStrip(strip.samples, kWidth, kHeight);
        EXPECT_EQ(strip.samples, before) << slope;
    }
    std::vector<uint8_t> blank(size_t{kWidth} * kHeight, kPaper);
    Ocr_StraightenStrip(blank, kWidth, kHeight);
    EXPECT_EQ(blank, std::vector<uint8_t>(size_t{kWidth} * kHeight, kPaper));
}

} // namespace
} // namespace dov::usb
