#pragma once

#include <algorithm>
#include <vector>

namespace dov::ocr {

// The size of a font's character cell, in pixels.
struct CellSize {
    int width = 0;
    int height = 0;

    [[nodiscard]] int area() const { return width * height; }
};

// A rectangle of a bit image, all four edges included.
struct DOV_OCR_BOX {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The segmenter's limits are on these differences, one less than the count of pixels.
    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return bottom - top; }

    // A deleted box keeps its place in the list, where it still parts its neighbours.
    [[nodiscard]] bool deleted() const { return right == 0; }
    void markDeleted() { right = 0; }

    [[nodiscard]] bool sharesRowsWith(const DOV_OCR_BOX& other) const {
        return top <= other.bottom && bottom >= other.top;
    }
    bool operator==(const DOV_OCR_BOX&) const = default;
};

using Box = DOV_OCR_BOX;
using Boxes = std::vector<Box>;

inline Box Union(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace dov::ocr
