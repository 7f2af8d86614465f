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

    // A pen stroke `thickness` rows thick over the last `length` scan lines, falling from the
    // strip's top towards the line.
    void signature(uint32_t length, uint32_t thickness) {
        for (uint32_t x = kWidth - length; x < kWidth; ++x) {
            const auto row = static_cast<uint32_t>(10 + 30.0 * (x - (kWidth - length)) / length);
            for (uint32_t t = 0; t < thickness; ++t)
                at(x, row + t) = 30;
        }
    }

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

// A signature above the line neither tilts it nor pulls it far off the middle row.
TEST(AskewStrip, ALineThatFallsIsLevelledOnTheMiddleRowAndTheBedWhitened) {
    for (const double slope : {0.05, -0.05, 0.09, 0.03}) {
        TestStrip strip(slope);
        if (slope == 0.03)
            strip.signature(200, 8);
        Ocr_StraightenStrip(strip.samples, kWidth, kHeight);
        const double middle = strip.inkRow(kWidth / 2);
        EXPECT_NEAR(middle, (kHeight - 1) / 2.0, slope == 0.03 ? 3.0 : 1.0) << slope;
        for (uint32_t x = 0; x < kWidth; x += 20) {
            const double row = strip.inkRow(x);
            // Blocks moved beyond the strip's ends are gone; every other one lies level.
            if (row >= 0) {
                EXPECT_NEAR(row, middle, 1.0) << slope << " at " << x;
            }
        }
        int dark = 0;
        for (const uint8_t sample : strip.samples)
            dark += sample < 20 ? 1 : 0;
        EXPECT_EQ(dark, 0) << slope;
    }
}

// A level line is left as it is, bed and all: the engine erases a straight edge itself. A
// signature that reaches into the strip does not make it look askew.
TEST(AskewStrip, ALevelLineOrOneWithoutInkIsLeftAsItIs) {
    struct Case {
        double slope;
        uint32_t stroke = 0; // scan lines of a pen stroke, none when 0
        uint32_t thickness = 0;
    };
    for (const Case& level : {Case{0.0}, Case{0.003}, Case{0.0, 120, 4}, Case{0.0, 200, 8}}) {
        TestStrip strip(level.slope);
        if (level.stroke > 0)
            strip.signature(level.stroke, level.thickness);
        const std::vector<uint8_t> before = strip.samples;
        Ocr_StraightenStrip(strip.samples, kWidth, kHeight);
        EXPECT_EQ(strip.samples, before) << level.slope << ", stroke " << level.stroke;
    }
    std::vector<uint8_t> blank(size_t{kWidth} * kHeight, kPaper);
    Ocr_StraightenStrip(blank, kWidth, kHeight);
    EXPECT_EQ(blank, std::vector<uint8_t>(size_t{kWidth} * kHeight, kPaper));
}

} // namespace
} // namespace dov::usb
