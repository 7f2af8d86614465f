#pragma once

#include "qodov.h"

#include <string>

namespace dov::qo {

// A rectangle measured from a corner of an image, and the direction in which its content reads.
struct Frame {
    QODOV_REFERENCE_CORNER corner = QD_RC__UNKNOWN;
    int32_t offsetHoriz = 0;
    int32_t offsetVert = 0;
    int32_t width = 0;
    int32_t height = 0;
    QODOV_FRAME_ORIENTATION orientation = QD_FO__LEFT_TO_RIGHT;
};

// A codeline or a barcode as it was read.
struct Reading {
    std::string text;
    int32_t kind = 0; // a QODOV_CODELINE_FONT or a QODOV_BARCODE_TYPE
    Frame frame;      // in dots
};

} // namespace dov::qo
