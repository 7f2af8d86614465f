/*
 * Carries pixels between Bitmap and Leptonica's PIX and wraps the Leptonica operations that work
 * on whole pictures. Bitmap rows are bytes, with colour as blue, green, red and a bilevel 1 as
 * white; PIX rows are 32-bit words with a bilevel 1 as black, so the row helpers change order and
 * polarity in both directions. Each operation passes its result through the Picture constructor,
 * which turns Leptonica's null into a DI_ERR_PROCESSING failure.
 */
#include "pix.h"

#include "failure.h"

#include <algorithm>
#include <cmath>

namespace dov::img {
namespace {

// Leptonica reports on standard error, which belongs to the application.
struct Silence {
    Silence() noexcept {
        setMsgSeverity(L_SEVERITY_NONE);
        leptSetStderrHandler([](const char*) {});
    }
    // Leptonica may stay loaded when this library, and the handler with it, has gone.
    ~Silence() { leptSetStderrHandler(nullptr); }
    // A copy's destructor would put the standard handler back too early.
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;
} const kSilence;

l_uint32* Line(PIX* pix, int y) {
    return pixGetData(pix) + static_cast<ptrdiff_t>(y) * pixGetWpl(pix);
}

// Leptonica packs the pixels of a row into words, the first in the highest bits.
void PackRow(const uint8_t* bytes, l_uint32* words, int wordCount, l_uint32 invert) {
    // Reads four bytes for each word, so the source row must be padded to a multiple of four
    // bytes. The bytes 1, 2, 3, 4 become 0x01020304.
    for (int i = 0; i < wordCount; ++i, bytes += 4)
        words[i] = invert ^ (l_uint32{bytes[0]} << 24 | l_uint32{bytes[1]} << 16 |
                             l_uint32{bytes[2]} << 8 | bytes[3]);
}

void UnpackRow(const l_uint32* words, uint8_t* bytes, int byteCount, uint8_t invert) {
    // The shift binds before the inversion. Byte 5 comes from word 1 shifted right by 16; padding
    // after byteCount is left alone.
    for (int i = 0; i < byteCount; ++i)
        bytes[i] = static_cast<uint8_t>(invert ^ words[i / 4] >> (24 - 8 * (i % 4)));
}

void PackColourRow(const uint8_t* bgr, l_uint32* words, int width) {
    for (int x = 0; x < width; ++x, bgr += 3)
        words[x] = l_uint32{bgr[2]} << L_RED_SHIFT | l_uint32{bgr[1]} << L_GREEN_SHIFT |
                   l_uint32{bgr[0]} << L_BLUE_SHIFT;
}

void UnpackColourRow(const l_uint32* words, uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x, bgr += 3) {
        bgr[0] = static_cast<uint8_t>(words[x] >> L_BLUE_SHIFT);
        bgr[1] = static_cast<uint8_t>(words[x] >> L_GREEN_SHIFT);
        bgr[2] = static_cast<uint8_t>(words[x] >> L_RED_SHIFT);
    }
}

} // namespace

Picture::Picture(PIX* pix) : pix_(pix) {
    Require(pix != nullptr, DI_ERR_PROCESSING);
}

// Bilevel rows are inverted into Leptonica's sense and then widened, so a set bit ends as 255 and
// a clear one as 0.
Picture Picture::Of(const Bitmap& bitmap) {
    const int bits = bitmap.bits();
    Picture picture(pixCreateNoInit(bitmap.width(), bitmap.height(), bits == 24 ? 32 : bits));
    PIX* pix = picture.get();
    for (int y = 0; y < bitmap.height(); ++y) {
        if (bits == 24)
            PackColourRow(bitmap.row(y), Line(pix, y), bitmap.width());
        else
            PackRow(bitmap.row(y), Line(pix, y), pixGetWpl(pix), bits == 1 ? ~0U : 0U);
    }
    return bits == 1 ? picture.grey() : std::move(picture);
}

Bitmap Picture::toBitmap(Resolution dpi) const {
    const int depth = pixGetDepth(get());
    Bitmap bitmap(width(), height(), depth == 32 ? 24 : depth, dpi);
    for (int y = 0; y < bitmap.height(); ++y) {
        if (depth == 32)
            UnpackColourRow(Line(get(), y), bitmap.row(y), bitmap.width());
        else
            UnpackRow(Line(get(), y), bitmap.row(y), (bitmap.width() * depth + 7) / 8,
                      depth == 1 ? 0xFF : 0);
    }
    return bitmap;
}

Picture Picture::grey() const {
    return Picture(pixGetDepth(get()) == 8 ? pixClone(get()) : pixConvertTo8(get(), 0));
}

// A pixel equal to the level stays white: at level 30, grey 20 turns black and grey 30 does not.
Picture Picture::darkerThan(int level) const {
    return Picture(pixThresholdToBinary(grey().get(), level));
}

Picture Picture::cut(const Area& area) const {
    BOX* box = boxCreate(area.x, area.y, area.width, area.height);
    PIX* part = pixClipRectangle(get(), box, nullptr);
    // Freed before the constructor below can throw, as it does when the area misses the picture
    // and clipping returns null.
    boxDestroy(&box);
    return Picture(part);
}

Picture Picture::scaled(double xFactor, double yFactor) const {
    // Takes the new size as doubles, so a huge or NaN factor is met here, before it is narrowed to
    // a pixel count.
    Bitmap::CheckSize(std::round(width() * xFactor), std::round(height() * yFactor));
    constexpr float kNoSharpening = 0;
    return Picture(pixScaleGeneral(get(), static_cast<float>(xFactor), static_cast<float>(yFactor),
                                   kNoSharpening, 0));
}

std::vector<uint8_t> Picture::greyRows() const {
    const auto rowBytes = static_cast<size_t>(width());
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(height()));
    for (int y = 0; y < height(); ++y)
        UnpackRow(Line(get(), y), &rows[static_cast<size_t>(y) * rowBytes], width(), 0);
    return rows;
}

} // namespace dov::img
