/*
 * Writes a page's number and side as a row of dark blocks and reads them back from an image. Both
 * directions share the same encoding and the same cell centres, so a change to either applies to
 * drawing and reading alike. Reading decodes the number and side, encodes them again and accepts
 * the page only if every cell agrees.
 */
#include "paper/marks.h"

#include "paper/scramble.h"

#include <algorithm>

namespace dov::sim {
namespace {

// From the left: a guard block, 16 bits of number, the side, 12 check bits and a guard block.
// Lengths are fractions of the page's width, so any resolution reads alike.
constexpr int kCells = 31;
constexpr int kCheckBits = 12;
constexpr double kPitch = 0.02;
constexpr double kCentreFromTop = 0.022;
constexpr double kBlockSize = 0.014;

// Only the low 16 bits of the number fit, so 65537 is written as 1. The side is the lowest bit of
// the value: number 5 on the rear gives 11.
uint32_t Encode(PageIdentity identity) {
    const auto value =
        static_cast<uint32_t>((identity.number & 0xFFFF) << 1 | (identity.side == Side::Rear));
    const uint32_t check = Scramble(value) % (1U << kCheckBits);
    return 1U << (kCells - 1) | (value << kCheckBits | check) << 1 | 1;
}

Point CentreOf(int cell, int pageWidth) {
    return {pageWidth * (0.5 + (cell - (kCells - 1) / 2.0) * kPitch), pageWidth * kCentreFromTop};
}

bool IsBlock(const Image& image, Point centre) {
    // Samples about the middle quarter of a block, so slight shifts and blurred edges do not
    // matter. At a width of 1400 the reach is 2, which makes 25 pixels.
    const int reach = std::max(1, static_cast<int>(image.width * kBlockSize / 8));
    int sum = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx)
            sum += image.at(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
    }
    return sum < 160 * (2 * reach + 1) * (2 * reach + 1);
}

} // namespace

void DrawMarks(Canvas& canvas, int pageWidth, PageIdentity identity) {
    const uint32_t bits = Encode(identity);
    const auto size = static_cast<int>(pageWidth * kBlockSize);
    for (int cell = 0; cell < kCells; ++cell) {
        const Point centre = CentreOf(cell, pageWidth);
        if ((bits >> (kCells - 1 - cell) & 1) != 0) {
            canvas.Fill({static_cast<int>(centre.x) - size / 2,
                         static_cast<int>(centre.y) - size / 2, size, size},
                        kCarbon);
        }
    }
}

std::optional<PageIdentity> Identify(const Image& image) {
    // Ensures that every sampled pixel lies within the image.
    if (image.width < 200 || image.height < image.width / 20)
        return {};
    uint32_t bits = 0;
    for (int cell = 0; cell < kCells; ++cell)
        bits = bits << 1 | (IsBlock(image, CentreOf(cell, image.width)) ? 1 : 0);
    // Drops the check bits and the right guard. The left guard is still on top, and the mask below
    // removes it.
    const uint32_t value = bits >> (kCheckBits + 1);
    const PageIdentity identity{static_cast<int>(value >> 1 & 0xFFFF),
                                (value & 1) != 0 ? Side::Rear : Side::Front};
    // Comparing all 31 cells tests the guards and the check bits in one go.
    return Encode(identity) == bits ? std::optional(identity) : std::nullopt;
}

} // namespace dov::sim
