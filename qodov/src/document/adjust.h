// What to ask of dov_img for an adjustment: arithmetic only.
#pragma once

#include "dov_img.h"
#include "dov_usb.h"
#include "qodov.h"

namespace dov::qo {

struct ImageGeometry {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t xResolution = 0;
    uint32_t yResolution = 0;
    bool vertical = false; // the document stands upright as it is, whatever its shape
};

// Where an image comes from, and what has been done to it.
struct ImageOrigin {
    // All zero unless the host computed the image. Its resolution is the one that was asked for.
    DOV_DOC_IMAGE_INFO reader{};
    QODOV_SCAN_ORIENTATION nativeOrientation = QD_SO__HORIZONTAL;
    uint8_t nbt = 0;
    bool cropped = false;
};

enum class ResolutionMode {
    Keep,
    Readable, // down to the target, but not below the 200 dpi that recognition needs
    Target,
};

struct ImageAdjustRequest {
    bool cropToDocument = false;
    bool borderCrop = false; // once at most for an image
    bool bilevel = false;
    ResolutionMode resolutionMode = ResolutionMode::Keep;
    bool readerFlag = false; // undo the mirroring of a rear side
    bool deskew = false;
    int32_t brightness = 0;
    int32_t contrast = 0;
    QODOV_SCAN_ORIENTATION orientation = 0; // 0 does not turn
};

inline constexpr double kMillimetresPerInch = 25.4;

DI_PROCESS_PARAMS PlanAdjustment(const ImageAdjustRequest& request, const ImageGeometry& image,
                                 const ImageOrigin& origin);

} // namespace dov::qo
