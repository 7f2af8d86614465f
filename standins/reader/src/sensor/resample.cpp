/*
 * Reads brightness along a straight line through a page, in fixed point with 24 fraction bits.
 * SampleAlong turns two points into a start and a step, then takes whole pixels or blends four
 * neighbours through Pixels, which borrows the page's memory.
 */
#include "sensor/resample.h"

#include <cmath>

namespace dov::sim {
namespace {

constexpr uint8_t kBackground = 3;
constexpr int kFractionBits = 24;
constexpr int64_t kFractionMask = (int64_t{1} << kFractionBits) - 1;

int64_t Fixed(double value) {
    return std::llround(std::ldexp(value, kFractionBits));
}

struct Pixels {
    const uint8_t* data;
    uint64_t width;
    uint64_t height;

    int at(int64_t x, int64_t y) const {
        // A negative coordinate turns into a huge unsigned number, so one comparison covers both
        // edges.
        const bool inside = static_cast<uint64_t>(x) < width && static_cast<uint64_t>(y) < height;
        return inside ? data[y * width + x] : kBackground;
    }

    // The shift rounds towards minus infinity, so x = -0.25 lies between pixels -1 and 0 with a
    // weight of 192 of 256 on pixel 0. The weights multiply to 65536 in total, which the last
    // shift takes out again after adding half for rounding.
    int between(int64_t fixedX, int64_t fixedY) const {
        const int64_t x = fixedX >> kFractionBits;
        const int64_t y = fixedY >> kFractionBits;
        const auto right = static_cast<int>(fixedX >> (kFractionBits - 8) & 255);
        const auto down = static_cast<int>(fixedY >> (kFractionBits - 8) & 255);
        const int upper = at(x, y) * (256 - right) + at(x + 1, y) * right;
        const int lower = at(x, y + 1) * (256 - right) + at(x + 1, y + 1) * right;
        return (upper * (256 - down) + lower * down + 32768) >> 16;
    }
};

} // namespace

void SampleAlong(const Image& page, Point first, Point second, std::span<uint8_t> out) {
    const Pixels pixels{page.pixels.data(), static_cast<uint64_t>(page.width),
                        static_cast<uint64_t>(page.height)};
    int64_t x = Fixed(first.x);
    int64_t y = Fixed(first.y);
    const int64_t stepX = Fixed(second.x - first.x);
    const int64_t stepY = Fixed(second.y - first.y);
    // A straight page at the sensor's resolution, the common case, needs no interpolation.
    const bool onGrid = ((x | y | stepX | stepY) & kFractionMask) == 0;
    for (uint8_t& sample : out) {
        sample = static_cast<uint8_t>(onGrid ? pixels.at(x >> kFractionBits, y >> kFractionBits)
                                             : pixels.between(x, y));
        x += stepX;
        y += stepY;
    }
}

} // namespace dov::sim
