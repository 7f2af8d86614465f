/*
 * Turns a frame in millimetres and a list of wanted kinds into a dov_img read call, and the answer
 * back into a Reading. Both public functions follow one path: Request fills the fields that the
 * two parameter structs share, the caller adds its own mask, and ReadOne makes the call, raises on
 * failure and translates the result. Nothing is kept between calls; the caller supplies an open
 * handle and the geometry that belongs to it.
 */
#include "document/frame_reading.h"

#include "base/code_map.h"
#include "base/text.h"

#include <algorithm>
#include <limits>

namespace dov::qo {
namespace {

constexpr uint32_t kOcrTuning = 15;

// The API's value comes first and dov_img's second. Request uses the pairs from left to right and
// ReadOne from right to left, so a new corner needs one row here for both.
constexpr CodePair kCorners[] = {
    {QD_RC__UNKNOWN, DI_CORNER_NONE},
    {QD_RC__TOP_LEFT, DI_CORNER_TOP_LEFT},
    {QD_RC__TOP_RIGHT, DI_CORNER_TOP_RIGHT},
    {QD_RC__BOTTOM_LEFT, DI_CORNER_BOTTOM_LEFT},
    {QD_RC__BOTTOM_RIGHT, DI_CORNER_BOTTOM_RIGHT},
};

constexpr CodePair kOrientations[] = {
    {QD_FO__UNKNOWN, DI_ORIENTATION_ANY},
    {QD_FO__LEFT_TO_RIGHT, DI_ORIENTATION_LEFT_TO_RIGHT},
    {QD_FO__TOP_TO_BOTTOM, DI_ORIENTATION_TOP_TO_BOTTOM},
    {QD_FO__RIGHT_TO_LEFT, DI_ORIENTATION_RIGHT_TO_LEFT},
    {QD_FO__BOTTOM_TO_TOP, DI_ORIENTATION_BOTTOM_TO_TOP},
};

constexpr CodePair kFonts[] = {
    {QD_CF__UNKNOWN, 0},
    {QD_CF__CMC7, DI_FONT_CMC7},
    {QD_CF__E13B, DI_FONT_E13B},
    {QD_CF__OCRA, DI_FONT_OCRA},
    {QD_CF__OCRB, DI_FONT_OCRB},
    {QD_CF__OCRA_ALPHA, DI_FONT_OCRA_ALPHA},
    {QD_CF__OCRB_ALPHA, DI_FONT_OCRB_ALPHA},
};

constexpr CodePair kSymbologies[] = {
    {QD_BT__UNKNOWN, 0},
    {QD_BT__CODABAR, DI_BARCODE_CODABAR},
    {QD_BT__CODE128, DI_BARCODE_CODE128},
    {QD_BT__SHORTCODE128, DI_BARCODE_SHORTCODE128},
    {QD_BT__2OF5NONINTER, DI_BARCODE_2OF5},
    {QD_BT__2OF5INTER, DI_BARCODE_2OF5_INTERLEAVED},
    {QD_BT__3OF9, DI_BARCODE_3OF9},
    {QD_BT__EXT3OF9, DI_BARCODE_3OF9_EXTENDED},
    {QD_BT__CODE93, DI_BARCODE_CODE93},
    {QD_BT__EAN8, DI_BARCODE_EAN8},
    {QD_BT__EAN13, DI_BARCODE_EAN13},
    {QD_BT__PATCHCODE, DI_BARCODE_PATCHCODE},
    {QD_BT__UPCA, DI_BARCODE_UPCA},
    {QD_BT__UPCE, DI_BARCODE_UPCE},
    {QD_BT__DATABAR, DI_BARCODE_DATABAR},
    {QD_BT__DATAMATRIX, DI_BARCODE_DATAMATRIX},
    {QD_BT__MICROPDF417, DI_BARCODE_MICROPDF417},
    {QD_BT__PDF417, DI_BARCODE_PDF417},
};

// Adding 0.5 before the cast rounds to the nearest dot: 15 mm at 200 dpi is 118.11, then 118.61,
// and gives 118. The sum is done in double and capped because an offset may be as large as
// INT32_MAX millimetres, and casting a double beyond the int32_t range is undefined.
int32_t Dots(int32_t millimetres, uint32_t resolution) {
    const double dots = static_cast<double>(millimetres) * resolution / kMillimetresPerInch + 0.5;
    return static_cast<int32_t>(std::min<double>(dots, std::numeric_limits<int32_t>::max()));
}

// The fields that the two kinds of request share.
template <typename Params>
Params Request(uint32_t layout, uint32_t engine, const Frame& frame, const ImageGeometry& image) {
    Params params{};
    params.layout = layout;
    params.engine = engine;
    params.corner = ToDevice(kCorners, frame.corner);
    // Horizontal measures scale with the x resolution and vertical ones with the y resolution, as
    // the two may differ.
    params.frame = {Dots(frame.offsetHoriz, image.xResolution),
                    Dots(frame.offsetVert, image.yResolution), Dots(frame.width, image.xResolution),
                    Dots(frame.height, image.yResolution)};
    params.orientation = ToDevice(kOrientations, frame.orientation);
    return params;
}

template <typename Read, typename Params>
Reading ReadOne(Read read, DI_HANDLE image, const Params& params, CodeMap kinds,
                QODOV_ERROR onFailure) {
    // Zeroed first, so that fields which the library leaves alone hold no stray values. There is
    // room for one result, hence the count of 1.
    DI_READ_RESULT result{};
    result.layout = DI_RESULT_LAYOUT;
    int32_t count = 1;
    Require(read(image, &result, &count, &params) == DI_OK, onFailure);

    // The found frame stays in dots, unlike the requested one.
    const DI_FRAME& found = result.frame;
    return {.text = TextIn(result.text),
            .kind = FromDevice(kinds, result.kind),
            .frame = {FromDevice(kCorners, result.corner), found.x, found.y, found.width,
                      found.height, FromDevice(kOrientations, result.orientation)}};
}

} // namespace

Reading ReadOcr(DI_HANDLE image, const ImageGeometry& geometry, const Frame& frame,
                std::span<const int32_t> fonts) {
    auto params = Request<DI_OCR_PARAMS>(DI_OCR_LAYOUT, DI_OCR_ENGINE_C, frame, geometry);
    params.fonts = ToDeviceMask(kFonts, fonts);
    params.tuning = kOcrTuning;
    return ReadOne(DI_ReadOcr, image, params, kFonts,
                   QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_DO_OCR);
}

Reading ReadBarcode(DI_HANDLE image, const ImageGeometry& geometry, const Frame& frame,
                    std::span<const int32_t> types) {
    auto params = Request<DI_BARCODE_PARAMS>(DI_BARCODE_LAYOUT, DI_BARCODE_ENGINE, frame, geometry);
    params.symbologies = ToDeviceMask(kSymbologies, types);
    return ReadOne(DI_ReadBarcode, image, params, kSymbologies,
                   QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_READ_BARCODE);
}

} // namespace dov::qo
