/*
 * Lays an upright image out as a scan strip and reads it with the caller's engine. The font is
 * selected first, then the pixels are copied column by column, mirrored left to right, into a
 * strip prefilled with the paper's grey, so that the margins look like more paper.
 */
#include "recognition/engine/upright.h"

#include <array>

namespace dov::ocr {
namespace {

// Enough columns for the binariser to find the paper's level before the first character.
constexpr int kMarginColumns = 16;
constexpr int kMarginRows = 2;

// The grey that a quarter of the pixels exceed: paper, even in a line cropped to its ink.
uint8_t PaperGrey(const UprightImage& image) {
    std::array<long long, 256> counts{};
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels + y * image.stride;
        for (int x = 0; x < image.width; ++x) {
            ++counts[row[x]];
        }
    }
    uint8_t grey = 255;
    long long wanted = static_cast<long long>(image.width) * image.height / 4;
    // With 2000 pixels, 500 are wanted: 300 at grey 250 leave 200, and 400 at grey 240 exceed
    // that, so 240 is returned.
    for (; grey > 0 && counts[grey] <= wanted; --grey) {
        wanted -= counts[grey];
    }
    return grey;
}

} // namespace

Strip MakeStrip(const UprightImage& image) {
    // With one spare row `firstRow` is 0 and the margin lies below the image.
    const int spareRows = std::clamp(kMaxRows - image.height, 0, 2 * kMarginRows);
    Strip strip;
    strip.width = image.width + 2 * kMarginColumns;
    strip.height = image.height + spareRows;
    strip.lastColumn = kMarginColumns + image.width - 1;
    strip.firstRow = spareRows / 2;
    strip.samples.assign(static_cast<size_t>(strip.width) * static_cast<size_t>(strip.height),
                         PaperGrey(image));
    for (int x = 0; x < image.width; ++x) {
        // For a width of 100, x = 0 lands in column 115 and x = 99 in column 16.
        uint8_t* column = strip.samples.data() +
                          static_cast<ptrdiff_t>(strip.lastColumn - x) * strip.height +
                          strip.firstRow;
        for (int y = 0; y < image.height; ++y) {
            column[y] = image.pixels[y * image.stride + x];
        }
    }
    return strip;
}

std::optional<std::string> ReadUprightLine(Engine& engine, uint8_t fontType,
                                           const UprightImage& image) {
    if (image.height > kMaxRows || image.width > kMaxColumns ||
        !Ocr_SelectFont(engine, {fontType, 0}, kSelectSubstituteIfNeeded)) {
        return std::nullopt;
    }
    // Tested after the font, so an empty image with no usable font still gives nothing rather than
    // an empty text.
    if (image.width <= 0 || image.height <= 0) {
        return std::string();
    }
    // The view points into the strip's samples, so the strip must outlive the reading.
    const Strip strip = MakeStrip(image);
    const LineImage view = strip.view();
    return Ocr_ReadLine(engine, &view);
}

} // namespace dov::ocr
