#pragma once

#include "image/view.h"

#include <array>
#include <memory>
#include <span>

namespace dov::glib {

struct PaletteEntry {
    uint8_t blue, green, red, reserved;
};
using Palette = std::array<PaletteEntry, 256>;

// Along one axis. A BMP file's own pixels per metre are kept, so that saving it again does not
// change them.
struct Resolution {
    uint16_t dpi = 0;
    int32_t pixelsPerMetre = 0;

    // Truncates.
    static Resolution FromDpi(double dpi);
    // These round to the nearest dpi, since a file in metric units cannot say 200 dpi exactly.
    static Resolution FromDotsPerCentimetre(double dotsPerCentimetre);
    static Resolution FromPixelsPerMetre(int32_t pixelsPerMetre);
};

// What an image says about itself, apart from its size and depth.
struct Traits {
    uint8_t type = 0; // GRLIB_TYPE_*
    bool color = false;
    Resolution x, y;
    Palette palette{};
};

// Rows from the top. 24-bit pixels are red, green, blue; in a 1-bit image the most significant bit
// is the leftmost pixel, and 1 is black unless a BMP file's palette says otherwise.
class Image {
public:
    // The pixels are not initialised, and the palette is the standard one for the depth. Rows are
    // packed unless `stride` is larger. Fails with GRLIB_ERR_NO_MEMORY beyond the sizes that
    // callers can be told.
    Image(int64_t width, int64_t height, int bits, int64_t stride = 0);

    Image clone() const;

    int width() const { return width_; }
    int height() const { return height_; }
    int bits() const { return bits_; }
    int stride() const { return stride_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    TargetRows rows() { return {pixels_.get(), stride_}; }
    SourceRows rows() const { return {pixels_.get(), stride_}; }
    std::span<uint8_t> bytes() { return {pixels_.get(), size()}; }
    std::span<const uint8_t> bytes() const { return {pixels_.get(), size()}; }
    size_t size() const { return static_cast<size_t>(stride_) * static_cast<size_t>(height_); }

    // Drops the rightmost pixels until the width is a multiple of 4, or of 32 at 1 bit. Rows are
    // then a multiple of four bytes without any padding, which is what the file writers rely on.
    void alignWidth();

    Traits traits;

private:
    // Hands the block back for the next picture where the system heap would not keep it.
    struct ReturnPixels {
        size_t capacity;
        void operator()(uint8_t* pixels) const;
    };
    using Pixels = std::unique_ptr<uint8_t[], ReturnPixels>;

    static Pixels allocatePixels(int size);

    int width_;
    int height_;
    int bits_;
    int stride_;
    Pixels pixels_;
};

} // namespace dov::glib
