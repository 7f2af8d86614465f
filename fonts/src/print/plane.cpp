/*
 * Smooths planes and reads them between pixels. The blur works in place as two passes of one
 * routine, first with taps one value apart for the rows, then `width` apart for the columns. The
 * taps sum to 1, so flat areas away from the ends keep their level.
 */
#include "print/plane.h"

#include <cmath>
#include <numeric>

namespace dov::fonts {
namespace {

// Blurs the plane as one long row, with taps `step` apart. That lets a row's end leak into the next
// row's start, where there is only margin.
void BlurAlong(std::vector<float>& values, float deviation, int step) {
    // A deviation of 0.8 gives a radius of 2, and so five taps.
    const int radius = static_cast<int>(std::ceil(2.5F * deviation));
    std::vector<float> taps;
    for (int i = -radius; i <= radius; ++i) {
        taps.push_back(std::exp(static_cast<float>(-i * i) / (2 * deviation * deviation)));
    }
    const float total = std::accumulate(taps.begin(), taps.end(), 0.0F);

    const auto margin = static_cast<size_t>(radius) * step;
    // Zeros at both ends let the taps run past them; the middle tap reads each value's own place.
    std::vector<float> padded(values.size() + 2 * margin);
    std::copy(values.begin(), values.end(), &padded[margin]);
    std::fill(values.begin(), values.end(), 0.0F);
    for (size_t tap = 0; tap < taps.size(); ++tap) {
        const float weight = taps[tap] / total;
        const float* source = &padded[tap * static_cast<size_t>(step)];
        for (float& value : values) {
            value += weight * *source++;
        }
    }
}

} // namespace

void Blur(Plane<float>& plane, float across, float down) {
    BlurAlong(plane.values, across, 1);
    BlurAlong(plane.values, down, plane.width);
}

float Interpolate(const Plane<float>& plane, float x, float y) {
    // Keeps `left + 1` inside: at width 10, x stops at 8.99, between columns 8 and 9. Both sides
    // must be at least 2.
    x = std::clamp(x, 0.0F, static_cast<float>(plane.width) - 1.01F);
    y = std::clamp(y, 0.0F, static_cast<float>(plane.height) - 1.01F);
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    const float across = x - static_cast<float>(left);
    const auto inRow = [&](int row) {
        return plane.at(left, row) + across * (plane.at(left + 1, row) - plane.at(left, row));
    };
    const float upper = inRow(top);
    return upper + (y - static_cast<float>(top)) * (inRow(top + 1) - upper);
}

} // namespace dov::fonts
