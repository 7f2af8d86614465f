/*
 * Draws solid frames, lines and stamps into a page of one byte per pixel, moved by the canvas's
 * offset and cut off at the page's edges. Each call first turns the ink into one grey level for
 * the canvas's light. Fill then overwrites pixels outright, while Line and Stamp go through Blend,
 * which mixes ink and page by coverage. The canvas only refers to the page, which must outlive it.
 */
#include "paper/canvas.h"

#include <algorithm>
#include <cmath>

namespace dov::sim {

Image PlainImage(int width, int height, uint8_t level) {
    return {.width = width,
            .height = height,
            .pixels = std::vector<uint8_t>(static_cast<size_t>(width) * height, level)};
}

void Canvas::Blend(int x, int y, int level, int coverage) {
    x += left_;
    y += top_;
    if (coverage <= 0 || x < 0 || y < 0 || x >= page_.width || y >= page_.height)
        return;
    uint8_t& pixel = page_.pixels[static_cast<size_t>(y) * page_.width + x];
    // Adding 127 rounds to the nearest level: 200 under black at coverage 128 gives (200 * 127 +
    // 127) / 255 = 100. Coverage 255 gives exactly the ink's level.
    pixel = static_cast<uint8_t>((pixel * (255 - coverage) + level * coverage + 127) / 255);
}

void Canvas::Fill(Frame frame, Ink ink) {
    const int left = std::clamp(left_ + frame.x, 0, page_.width);
    // With left as the lower bound the width cannot turn negative, even for a frame wholly beside
    // the page.
    const int right = std::clamp(left_ + frame.x + frame.width, left, page_.width);
    const int bottom = std::min(top_ + frame.y + frame.height, page_.height);
    for (int y = std::max(top_ + frame.y, 0); y < bottom; ++y) {
        std::fill_n(page_.pixels.data() + static_cast<size_t>(y) * page_.width + left, right - left,
                    ink.under(light_));
    }
}

// The border lies inside the frame. The corners are filled twice, which changes nothing as Fill
// does not mix.
void Canvas::Outline(Frame frame, int thickness, Ink ink) {
    const auto [x, y, width, height] = frame;
    Fill({x, y, width, thickness}, ink);
    Fill({x, y + height - thickness, width, thickness}, ink);
    Fill({x, y, thickness, height}, ink);
    Fill({x + width - thickness, y, thickness, height}, ink);
}

// A pixel is covered by as much as it lies within half the thickness of the segment.
void Canvas::Line(Point from, Point to, double thickness, Ink ink) {
    const int level = ink.under(light_);
    // The extra half pixel makes a soft edge: at thickness 3 the reach is 2, so a pixel centre 1
    // away is fully covered and one 1.5 away gets 127.
    const double reach = thickness / 2 + 0.5;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // Keeps the division below from being by zero when both ends are the same point, which then
    // draws a round dot.
    const double lengthSquared = std::max(dx * dx + dy * dy, 1e-9);
    const auto left = static_cast<int>(std::min(from.x, to.x) - reach);
    const auto right = static_cast<int>(std::max(from.x, to.x) + reach);
    const auto bottom = static_cast<int>(std::max(from.y, to.y) + reach);
    for (auto y = static_cast<int>(std::min(from.y, to.y) - reach); y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double px = x - from.x;
            const double py = y - from.y;
            // The nearest point of the segment, as a share of its length. The clamp holds it
            // between the ends, which makes them round.
            const double t = std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0);
            const double squared = (px - t * dx) * (px - t * dx) + (py - t * dy) * (py - t * dy);
            // Comparing squares spares the root for the many pixels of the box that the line does
            // not touch.
            if (squared < reach * reach)
                Blend(x, y, level,
                      static_cast<int>(255 * std::min(reach - std::sqrt(squared), 1.0)));
        }
    }
}

void Canvas::Stamp(int x, int y, const Image& coverage, Ink ink) {
    const int level = ink.under(light_);
    for (int row = 0; row < coverage.height; ++row) {
        // Parts that hang over the page's edge are dropped pixel by pixel in Blend, and zero
        // coverage leaves the page as it was.
        for (int column = 0; column < coverage.width; ++column)
            Blend(x + column, y + row, level, coverage.at(column, row));
    }
}

} // namespace dov::sim
