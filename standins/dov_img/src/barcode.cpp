/*
 * Finds the barcodes in one area of an image with ZXing and returns them in the library's own
 * terms. The caller's mask of symbologies is turned into ZXing formats, the area is cut out as
 * grey rows and searched, and each result is translated back to a bit, an area in image
 * coordinates and an orientation. A build without DOV_HAVE_ZXING has the same function, but it
 * only throws.
 */
#include "failure.h"
#include "reading.h"

#ifdef DOV_HAVE_ZXING

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>

namespace dov::img {
namespace {

using ZXing::BarcodeFormat;

// One pair of the mapping, which is not one to one: two bits share Code39, and the DataBar bit
// stands for two formats.
struct Symbology {
    uint32_t bit;
    BarcodeFormat format;
};

// Where two bits share a format, the first that the caller asked for names the result.
constexpr std::array<Symbology, 14> kSymbologies{{
    {DI_BARCODE_CODABAR, BarcodeFormat::Codabar},
    {DI_BARCODE_CODE128, BarcodeFormat::Code128},
    {DI_BARCODE_2OF5_INTERLEAVED, BarcodeFormat::ITF},
    {DI_BARCODE_3OF9, BarcodeFormat::Code39},
    {DI_BARCODE_3OF9_EXTENDED, BarcodeFormat::Code39},
    {DI_BARCODE_CODE93, BarcodeFormat::Code93},
    {DI_BARCODE_EAN8, BarcodeFormat::EAN8},
    {DI_BARCODE_EAN13, BarcodeFormat::EAN13},
    {DI_BARCODE_UPCA, BarcodeFormat::UPCA},
    {DI_BARCODE_UPCE, BarcodeFormat::UPCE},
    {DI_BARCODE_DATAMATRIX, BarcodeFormat::DataMatrix},
    {DI_BARCODE_DATABAR, BarcodeFormat::DataBar},
    {DI_BARCODE_DATABAR, BarcodeFormat::DataBarExpanded},
    {DI_BARCODE_PDF417, BarcodeFormat::PDF417},
}};

// Bits without a row in the table add nothing, so a mask made up of them gives an empty set.
ZXing::BarcodeFormats FormatsOf(uint32_t mask) {
    ZXing::BarcodeFormats formats;
    for (const Symbology& symbology : kSymbologies)
        if ((mask & symbology.bit) != 0)
            formats |= symbology.format;
    return formats;
}

// The mask is needed to settle Code39: with only the extended bit set, the plain row is passed
// over and the extended bit returned.
uint32_t BitOf(BarcodeFormat format, uint32_t mask) {
    for (const Symbology& symbology : kSymbologies)
        if (symbology.format == format && (mask & symbology.bit) != 0)
            return symbology.bit;
    return 0;
}

uint32_t OrientationOf(int degreesClockwise) {
    constexpr std::array<uint32_t, 4> kByQuarter{
        DI_ORIENTATION_LEFT_TO_RIGHT, DI_ORIENTATION_TOP_TO_BOTTOM, DI_ORIENTATION_RIGHT_TO_LEFT,
        DI_ORIENTATION_BOTTOM_TO_TOP};
    // Adding 45 rounds to the nearest quarter turn, and 360 keeps negative angles above zero: 44
    // gives 0, 46 gives 1, and -90 gives 315 / 90 = 3.
    return kByQuarter[static_cast<size_t>((degreesClockwise + 360 + 45) / 90 % 4)];
}

Area AreaOf(const ZXing::Position& at, const Area& frame) {
    // The corners of a tilted or turned code come in no fixed order of x and y, so the upright box
    // around all four is taken. Both end pixels belong to it, hence the + 1: 10 to 19 is 10 wide.
    const auto across = std::minmax({at[0].x, at[1].x, at[2].x, at[3].x});
    const auto down = std::minmax({at[0].y, at[1].y, at[2].y, at[3].y});
    return {frame.x + across.first, frame.y + down.first, across.second - across.first + 1,
            down.second - down.first + 1};
}

} // namespace

// A barcode is found whichever way it lies, so the orientation that the caller expects is not used.
std::vector<Reading> ReadBarcodes(const Image& image, const DI_BARCODE_PARAMS& params, int most) {
    const Picture picture = Picture::Of(image.bitmap);
    const Area frame = FrameArea(image, picture, params.corner, params.frame, params.noCrop != 0);
    const uint32_t mask = params.symbologies;
    if (frame.empty() || FormatsOf(mask).empty()) // zxing would take "no format" for "any"
        return {};

    ZXing::DecodeHints hints;
    hints.setFormats(FormatsOf(mask));
    hints.setTryDownscale(false);
    // ZXing keeps this limit in one byte; without the cap, 300 would wrap to 44.
    hints.setMaxNumberOfSymbols(static_cast<uint8_t>(std::min(most, 255)));
    // Extended decoding is used only if plain Code39 was not asked for as well, in step with
    // BitOf, which would name such a result plain.
    hints.setTryCode39ExtendedMode((mask & (DI_BARCODE_3OF9 | DI_BARCODE_3OF9_EXTENDED)) ==
                                   DI_BARCODE_3OF9_EXTENDED);

    // ZXing is given only a pointer to these rows, without a stride, so they must outlive the
    // search and hold exactly one byte per pixel with no padding.
    const std::vector<uint8_t> rows = picture.cut(frame).grey().greyRows();
    std::vector<Reading> readings;
    for (const ZXing::Result& found : ZXing::ReadBarcodes(
             {rows.data(), frame.width, frame.height, ZXing::ImageFormat::Lum}, hints))
        readings.push_back({found.text(), BitOf(found.format(), mask),
                            AreaOf(found.position(), frame), OrientationOf(found.orientation())});
    return readings;
}

} // namespace dov::img

#else

std::vector<dov::img::Reading> dov::img::ReadBarcodes(const Image&, const DI_BARCODE_PARAMS&, int) {
    throw Failure{DI_ERR_BARCODE_MISSING};
}

#endif
