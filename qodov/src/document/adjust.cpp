/*
 * Turns an adjustment request, the image's geometry and its origin into one DI_PROCESS_PARAMS
 * block. PlanAdjustment starts from zeros and sets what the request calls for, leaving margins,
 * crop, scale and turn to helpers that depend on their arguments alone. A second border crop, or
 * scaling without a known resolution, raises an error, and no block is returned.
 */
#include "document/adjust.h"

#include "base/error.h"

#include <algorithm>

namespace dov::qo {
namespace {

constexpr uint32_t kBilevelThreshold = 128;
constexpr uint32_t kReadableDpi = 200;
// No cheque's short side is longer, and no page's is shorter.
constexpr double kChequeHeightMm = 115;

// reader.width gives the left edge and reader.height the distance from the right one: an image
// 1000 wide with 100 and 50 gives 100 and 950. An all-zero reader gives the full image.
DI_RECT Margins(const ImageGeometry& image, const DOV_DOC_IMAGE_INFO& reader) {
    return {.left = std::min(static_cast<int32_t>(reader.width), image.width),
            .top = 0,
            .right = std::max(image.width - static_cast<int32_t>(reader.height), 0),
            .bottom = image.height};
}

uint32_t Crop(const ImageAdjustRequest& request, bool cropped) {
    Require(!(request.borderCrop && cropped), QD_ERR__SW_BUG__INVALID_OPERATION);
    uint32_t crop = request.borderCrop ? DI_CROP_BORDER : 0;
    // Deskewing an image that was cropped earlier sets this flag without DI_CROP_BORDER.
    if (request.deskew && (request.borderCrop || cropped))
        crop |= DI_CROP_AFTER_DESKEW;
    return crop;
}

// In percent; 0 leaves the axis alone.
double Scale(ResolutionMode mode, uint32_t resolution, uint32_t target) {
    // Returning first lets an image without a resolution through when nothing is to be scaled.
    if (mode == ResolutionMode::Keep)
        return 0;
    Require(resolution != 0, QD_ERR__SW_BUG__INVALID_VALUE);
    // Readable does not enlarge: 300 dpi with a target of 100 goes to 200, which is 66.7 percent,
    // while 150 dpi stays at 150 and yields 0.
    const uint32_t wanted = mode == ResolutionMode::Readable
                                ? std::min(resolution, std::max(target, kReadableDpi))
                                : target;
    return wanted == resolution ? 0 : wanted * 100.0 / resolution;
}

// A cheque that stands is laid down, and a page that lies is stood up.
QODOV_SCAN_ORIENTATION AutomaticOrientation(const ImageGeometry& image) {
    // The limit is in pixels: at 200 dpi, 115 mm are about 905.
    const auto limit = [](uint32_t resolution) {
        return kChequeHeightMm * resolution / kMillimetresPerInch;
    };
    const bool standingCheque =
        image.width < image.height && image.width < limit(image.xResolution);
    const bool lyingPage = image.width > image.height && image.height > limit(image.yResolution);
    return !image.vertical && (standingCheque || lyingPage) ? QD_SO__HORIZONTAL : QD_SO__VERTICAL;
}

int32_t Rotation(QODOV_SCAN_ORIENTATION wanted, const ImageGeometry& image,
                 const ImageOrigin& origin) {
    if (wanted == QD_SO__AUTO)
        wanted = AutomaticOrientation(image);
    if (wanted == 0 || wanted == origin.nativeOrientation)
        return 0;
    const int32_t front = wanted == QD_SO__HORIZONTAL ? 90 : -90;
    // The reversal for a rear side does not depend on readerFlag.
    return origin.reader.rear != 0 ? -front : front;
}

} // namespace

DI_PROCESS_PARAMS PlanAdjustment(const ImageAdjustRequest& request, const ImageGeometry& image,
                                 const ImageOrigin& origin) {
    DI_PROCESS_PARAMS params{};
    params.layout = DI_PROCESS_LAYOUT;
    if (request.cropToDocument)
        params.margins = Margins(image, origin.reader);
    params.crop = Crop(request, origin.cropped);
    if (request.bilevel) {
        params.conversion = DI_DEPTH_BILEVEL;
        params.threshold = kBilevelThreshold;
    }
    params.xScale = Scale(request.resolutionMode, image.xResolution, origin.reader.xdpi);
    params.yScale = Scale(request.resolutionMode, image.yResolution, origin.reader.ydpi);
    if (request.readerFlag && origin.reader.rear != 0)
        params.flips = DI_FLIP_HORIZONTAL;
    params.rotation = Rotation(request.orientation, image, origin);
    params.deskew = request.deskew ? 1 : 0;
    params.deskewParameter = DI_DESKEW_PARAMETER;
    params.brightness = request.brightness;
    params.contrast = request.contrast;
    return params;
}

} // namespace dov::qo
