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
// The ink is weighed in pieces of this many scan lines, each at the middle row of its ink.
constexpr uint32_t kPiece = 24;
constexpr uint32_t kLeastInk = 20; // in a piece that counts
constexpr double kStraySpread = 6; // rows off the first fit that leave a piece out
constexpr size_t kLeastPieces = 4;
constexpr double kSteepest = 0.11; // a little more than 6 degrees
// Rows from the first piece of ink to the last: what the engine reads as it is.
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

struct Piece {
    double x = 0;
    double row = 0;
    double ink = 0;
};

std::vector<Piece> InkPieces(std::span<const uint8_t> samples, uint32_t width, uint32_t height) {
    std::vector<Piece> pieces;
    for (uint32_t first = 0; first < width; first += kPiece) {
        const uint32_t end = std::min(first + kPiece, width);
        double rows = 0;
        uint32_t ink = 0;
        for (uint32_t x = first; x < end; ++x) {
            for (uint32_t y = 0; y < height; ++y) {
                if (samples[size_t{x} * height + y] < kInk) {
                    rows += y;
                    ++ink;
                }
            }
        }
        if (ink >= kLeastInk)
            pieces.push_back({(first + end - 1) / 2.0, rows / ink, static_cast<double>(ink)});
    }
    return pieces;
}

struct Fit {
    double slope = 0;  // rows down for each scan line
    double row = 0;    // at scan line 0
    double length = 0; // scan lines from the first piece to the last
};

// The least-squares line through the pieces, each weighed by its ink.
std::optional<Fit> FitLine(const std::vector<Piece>& pieces) {
    if (pieces.size() < kLeastPieces)
        return std::nullopt;
    double weight = 0, x = 0, row = 0;
    for (const Piece& piece : pieces) {
        weight += piece.ink;
        x += piece.ink * piece.x;
        row += piece.ink * piece.row;
    }
    x /= weight;
    row /= weight;
    double across = 0, together = 0;
    for (const Piece& piece : pieces) {
        across += piece.ink * (piece.x - x) * (piece.x - x);
        together += piece.ink * (piece.x - x) * (piece.row - row);
    }
    if (across <= 0)
        return std::nullopt;
    const double slope = together / across;
    return Fit{slope, row - slope * x, pieces.back().x - pieces.front().x};
}

// Signatures, stamps and the ends of the bed pull a first fit aside; a second one leaves out the
// pieces that lie far from it.
std::optional<Fit> FitInk(std::span<const uint8_t> samples, uint32_t width, uint32_t height) {
    std::vector<Piece> pieces = InkPieces(samples, width, height);
    const std::optional<Fit> first = FitLine(pieces);
    if (!first)
        return std::nullopt;
    std::erase_if(pieces, [&](const Piece& piece) {
        return std::abs(piece.row - (first->row + first->slope * piece.x)) > kStraySpread;
    });
    const std::optional<Fit> second = FitLine(pieces);
    if (!second || std::abs(second->slope) > kSteepest)
        return std::nullopt;
    return second;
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
