/*
 * Turns a caller's frame, measured from a chosen corner, into an area of the picture. The base is
 * the whole picture or, with noCrop, the page found in it; Measure then clips each axis to that
 * base separately.
 */
#include "failure.h"
#include "page.h"
#include "reading.h"

#include <algorithm>

namespace dov::img {
namespace {

struct Span {
    int start;
    int length;
};

// In 64 bits, because callers say "to the end" with the largest 32-bit length.
Span Measure(Span within, int64_t offset, int64_t length, bool fromFarEnd) {
    // Within {10, 100}, offset 20 and length 30 give near 20 and far 50: start 30 from the near
    // end, or 10 + 100 - 50 = 60 from the far end.
    const auto near = static_cast<int>(std::clamp<int64_t>(offset, 0, within.length));
    const auto far = static_cast<int>(std::clamp<int64_t>(offset + length, 0, within.length));
    return {within.start + (fromFarEnd ? within.length - far : near), far - near};
}

} // namespace

Area FrameArea(const Image& image, const Picture& picture, uint32_t corner, const DI_FRAME& frame,
               bool noCrop) {
    Require(corner <= DI_CORNER_BOTTOM_LEFT);
    const Area base = noCrop ? Page(picture, image.paperLevel).bounds() : picture.whole();
    if (corner == DI_CORNER_NONE || frame.width == 0 || frame.height == 0)
        return base;
    const bool right = corner == DI_CORNER_TOP_RIGHT || corner == DI_CORNER_BOTTOM_RIGHT;
    const bool bottom = corner == DI_CORNER_BOTTOM_RIGHT || corner == DI_CORNER_BOTTOM_LEFT;
    const Span across = Measure({base.x, base.width}, frame.x, frame.width, right);
    const Span down = Measure({base.y, base.height}, frame.y, frame.height, bottom);
    return {across.start, down.start, across.length, down.length};
}

} // namespace dov::img
