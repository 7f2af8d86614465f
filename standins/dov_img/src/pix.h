// The bridge to Leptonica.
#pragma once

#include "bitmap.h"

#include <leptonica/allheaders.h>

#include <memory>
#include <vector>

namespace dov::img {

// Pixels from the top left corner.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
};

// Owns a Leptonica image. In Leptonica's bilevel images 1 is black.
class Picture {
public:
    // Takes over what a Leptonica function returned; null is its failure, and is thrown.
    explicit Picture(PIX* pix);

    // The bitmap as 8 bits, or as 32 when it is in colour.
    static Picture Of(const Bitmap& bitmap);
    // From 1, 8 or 32 bits.
    Bitmap toBitmap(Resolution dpi) const;

    PIX* get() const { return pix_.get(); }
    int width() const { return pixGetWidth(get()); }
    int height() const { return pixGetHeight(get()); }
    Area whole() const { return {0, 0, width(), height()}; }

    // These may share their pixels with this picture.
    Picture grey() const;
    Picture darkerThan(int level) const;
    Picture cut(const Area& area) const;
    Picture scaled(double xFactor, double yFactor) const;

    // The pixels of an 8-bit picture, top row first, without padding.
    std::vector<uint8_t> greyRows() const;

private:
    struct Destroy {
        void operator()(PIX* pix) const { pixDestroy(&pix); }
    };
    std::unique_ptr<PIX, Destroy> pix_;
};

inline constexpr int kMidGrey = 128;

} // namespace dov::img
