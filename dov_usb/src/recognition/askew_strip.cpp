#include "recognition/askew_strip.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace dov::usb {
namespace {

constexpr uint8_t kWhite = 255;
// Darker than any paper and any grey of print that is not ink: the bed, or ink.
constexpr uint8_t kBed = 64;
constexpr uint8_t kInk = 128;
// Slopes are tried in steps of this many rows for each scan line, up to a little more than
// 6 degrees either way.
constexpr double kSlopeStep = 0.0025;
constexpr int kSteps = 44;
constexpr uint32_t kLeastInk = 80;
// Rows from the first scan line with ink to the last: what the engine reads as it is.
constexpr double kLevelEnough = 6;

// From either end of each scan line, past the white margin, the run of dark bed.
void WhitenBed(std::span<uint8_t> samples, uint32_t width, uint32_t height) {
    for (uint32_t x = 0; x < width; ++x) {
        uint8_t* line = samples.data() + size_t{x} * height;
        uint32_t top = 0;
        while (top < height && line[top] == kWhite)
            ++top;
        while (top < height && line[top] < kBed)
            line[top++] = kWhite;
        uint32_t bottom = height;
        while (bottom > top && line[bottom - 1] == kWhite)
            --bottom;
        while (bottom > top && line[bottom - 1] < kBed)
            line[--bottom] = kWhite;
    }
}

struct Fit {
    double slope = 0;  // rows down for each scan line
    double row = 0;    // at scan line 0
    double length = 0; // scan lines from the first with ink to the last
};

// The ink's rows, scan line by scan line.
struct Ink {
    std::vector<uint32_t> rows;
    std::vector<size_t> lineStart; // into `rows`, one more than there are scan lines
};

// The rows of the ink once each scan line is moved up by `slope` rows for each scan line,
// counted from `offset` rows above the strip.
std::vector<uint32_t> RowsAlong(const Ink& ink, double slope, uint32_t height, uint32_t width,
                                int64_t offset) {
    std::vector<uint32_t> rows(height + 2 * static_cast<size_t>(offset) + 1);
    for (uint32_t x = 0; x < width; ++x) {
        const int64_t shift = offset - std::lround(slope * x);
        for (size_t i = ink.lineStart[x]; i < ink.lineStart[x + 1]; ++i)
            ++rows[static_cast<size_t>(ink.rows[i] + shift)];
    }
    return rows;
}

double Sharpness(const std::vector<uint32_t>& rows) {
    double sum = 0;
    for (const uint32_t count : rows)
        sum += static_cast<double>(count) * count;
    return sum;
}

// The slope along which the ink gathers into the fewest rows: the codeline's, whose characters
// hold most of the ink. A signature, a stamp or a rule that reaches into the strip holds too
// little ink along any one slope to pull it aside.
std::optional<Fit> FitInk(std::span<const uint8_t> samples, uint32_t width, uint32_t height) {
    Ink ink;
    ink.lineStart.reserve(size_t{width} + 1);
    uint32_t first = width, last = 0;
    for (uint32_t x = 0; x < width; ++x) {
        ink.lineStart.push_back(ink.rows.size());
        for (uint32_t y = 0; y < height; ++y) {
            if (samples[size_t{x} * height + y] < kInk)
                ink.rows.push_back(y);
        }
        if (ink.rows.size() > ink.lineStart.back()) {
            first = std::min(first, x);
            last = x;
        }
    }
    ink.lineStart.push_back(ink.rows.size());
    if (ink.rows.size() < kLeastInk)
        return std::nullopt;
    const auto offset = static_cast<int64_t>(std::ceil(kSteps * kSlopeStep * width));
    double best = 0, sharpest = -1;
    for (int step = -kSteps; step <= kSteps; ++step) {
        const double slope = step * kSlopeStep;
        const double sharpness = Sharpness(RowsAlong(ink, slope, height, width, offset));
        // A tie keeps the slope nearest to level.
        if (sharpness > sharpest || (sharpness == sharpest && std::abs(slope) < std::abs(best))) {
            sharpest = sharpness;
            best = slope;
        }
    }
    // The line's middle: the row that halves the ink of the band, a line's height, that holds the
    // most of it. Ink above or below the line, and the paper's edge, hardly move it.
    const std::vector<uint32_t> rows = RowsAlong(ink, best, height, width, offset);
    constexpr ptrdiff_t kBand = 40; // rows: more than a character stands
    const ptrdiff_t band = std::min<ptrdiff_t>(kBand, std::ssize(rows));
    uint64_t held = 0, most = 0;
    ptrdiff_t top = 0;
    for (ptrdiff_t r = 0; r < std::ssize(rows); ++r) {
        held += rows[static_cast<size_t>(r)];
        if (r >= band)
            held -= rows[static_cast<size_t>(r - band)];
        if (r + 1 >= band && held > most) {
            most = held;
            top = r + 1 - band;
        }
    }
    const ptrdiff_t bottom = top + band - 1;
    uint64_t total = 0;
    for (ptrdiff_t r = top; r <= bottom; ++r)
        total += rows[static_cast<size_t>(r)];
    ptrdiff_t middle = top;
    for (uint64_t below = 0; 2 * (below + rows[static_cast<size_t>(middle)]) < total; ++middle)
        below += rows[static_cast<size_t>(middle)];
    return Fit{best, static_cast<double>(middle - offset), static_cast<double>(last - first)};
}

} // namespace

void Ocr_StraightenStrip(std::span<uint8_t> samples, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || samples.size() < size_t{width} * height)
        return;
    std::vector<uint8_t> looked(samples.begin(), samples.begin() + size_t{width} * height);
    WhitenBed(looked, width, height);
    const std::optional<Fit> line = FitInk(looked, width, height);
    if (!line || std::abs(line->slope) * line->length <= kLevelEnough)
        return;

    // Along the strip's middle row, where the engine loses nothing to the strip's edges.
    const double middle = (height - 1) / 2.0;
    for (uint32_t x = 0; x < width; ++x) {
        const auto shift = static_cast<int64_t>(std::lround(line->row + line->slope * x - middle));
        const uint8_t* from = looked.data() + size_t{x} * height;
        uint8_t* to = samples.data() + size_t{x} * height;
        for (uint32_t y = 0; y < height; ++y) {
            const int64_t source = int64_t{y} + shift;
            to[y] = source >= 0 && source < int64_t{height} ? from[source] : kWhite;
        }
    }
}

} // namespace dov::usb
