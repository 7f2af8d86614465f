/*
 * Measures how unlike two images are while forgiving a small misalignment, and cuts images down to
 * a frame or to the lit paper. The comparison tries every shift within the slack on a sample of
 * rows, then measures the best shift on all rows. Cutting to the paper finds the bounds of the
 * bright pixels and leaves the copying to the general crop.
 */
#include "dov_sim_paper.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace dov::sim {
namespace {

// The largest shift tried, in pixels each way. The same margin is left out on all sides, so a
// shifted row still lies inside the second image.
constexpr int kSlack = 3;
constexpr double kUnlike = 255;

const uint8_t* PixelAt(const Image& image, int x, int y) {
    return image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * image.channels;
}

// Over every `rowStep`-th row of what both images cover at any shift.
double DifferenceAt(const Image& a, const Image& b, int dx, int dy, int rowStep) {
    const int bytes = (std::min(a.width, b.width) - 2 * kSlack) * a.channels;
    uint64_t sum = 0;
    uint64_t count = 0;
    for (int y = kSlack; y < std::min(a.height, b.height) - kSlack; y += rowStep) {
        const uint8_t* rowA = PixelAt(a, kSlack, y);
        const uint8_t* rowB = PixelAt(b, kSlack + dx, y + dy);
        unsigned rowSum = 0;
        for (int i = 0; i < bytes; ++i)
            rowSum += std::abs(rowA[i] - rowB[i]);
        sum += rowSum;
        count += bytes;
    }
    // The mean difference per byte, from 0 to 255. The count is above zero only because the caller
    // has turned away images no larger than twice the slack.
    return static_cast<double>(sum) / static_cast<double>(count);
}

} // namespace

double Difference(const Image& a, const Image& b) {
    if (a.channels != b.channels || std::abs(a.width - b.width) > 2 * kSlack ||
        std::abs(a.height - b.height) > 2 * kSlack ||
        std::min({a.width, a.height, b.width, b.height}) <= 2 * kSlack)
        return kUnlike;
    // A few dozen rows are enough to find the alignment.
    const int rowStep = 1 + a.height / 48;
    // Tuples compare the difference first, so the shift only decides between equal differences.
    std::tuple<double, int, int> best{kUnlike, 0, 0};
    for (int dy = -kSlack; dy <= kSlack; ++dy) {
        for (int dx = -kSlack; dx <= kSlack; ++dx)
            best = std::min(best, std::tuple(DifferenceAt(a, b, dx, dy, rowStep), dx, dy));
    }
    return DifferenceAt(a, b, std::get<1>(best), std::get<2>(best), 1);
}

Image Crop(const Image& image, Frame frame) {
    const int left = std::clamp(frame.x, 0, image.width);
    const int top = std::clamp(frame.y, 0, image.height);
    // The lower bound of each clamp is the clamped corner, so a frame wholly outside the image
    // gives a size of zero and never a negative one.
    Image part{.width = std::clamp(frame.x + frame.width, left, image.width) - left,
               .height = std::clamp(frame.y + frame.height, top, image.height) - top,
               .channels = image.channels,
               .dpi = image.dpi};
    for (int y = top; y < top + part.height; ++y) {
        part.pixels.insert(part.pixels.end(), PixelAt(image, left, y),
                           PixelAt(image, left + part.width, y));
    }
    return part;
}

Image CutToPaper(const Image& image) {
    constexpr uint8_t kLit = 128; // paper is far brighter than the black background
    // The bounds start inside out. Right and bottom are exclusive, so a single lit pixel at x = 5
    // gives left 5, right 6 and a width of 1.
    int left = image.width, top = image.height, right = 0, bottom = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) >= kLit) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    // With no lit pixel, right stays 0 and the image comes back uncut.
    return right > left ? Crop(image, {left, top, right - left, bottom - top}) : image;
}

} // namespace dov::sim
