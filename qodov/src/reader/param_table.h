#pragma once

#include "reader/hardware.h"
#include "reader/param.h"

#include <vector>

namespace dov::qo {

// Between them, every parameter with its allowed values and its default, in the order in which an
// opening machine writes them to the reader.
std::vector<CParam> ModelParameters(const Model& model);
std::vector<CParam> TransportParameters(const Transport& transport);

// A parameter's kind and the names of its values, which are the same on every model. Null for an
// unknown id.
const CParam* FindParameter(QODOV_PARAMETER id);

// The parameters that describe one frame of the front image.
struct FrameParameters {
    int32_t source; // a QODOV_CODELINE_SOURCE or a QODOV_BARCODE_SOURCE
    QODOV_PARAMETER enabled, kinds, corner, offsetHoriz, offsetVert, width, height, orientation;
};

// clang-format off
#define QO_FRAME(source, prefix, kinds) \
    {source, prefix##_ENABLED, prefix##_##kinds, prefix##_FRAME_REFERENCE_CORNER, prefix##_FRAME_OFFSET_HORIZ, \
     prefix##_FRAME_OFFSET_VERT, prefix##_FRAME_WIDTH, prefix##_FRAME_HEIGHT, prefix##_FRAME_ORIENTATION}
// clang-format on
inline constexpr FrameParameters kOcrFrames[] = {QO_FRAME(QD_CS__OCR1, QD_PAR__OCR1, FONT),
                                                 QO_FRAME(QD_CS__OCR2, QD_PAR__OCR2, FONT)};
inline constexpr FrameParameters kBarcodeFrames[] = {
    QO_FRAME(QD_BS__BARCODE1, QD_PAR__BARCODE1, TYPE),
    QO_FRAME(QD_BS__BARCODE2, QD_PAR__BARCODE2, TYPE)};
#undef QO_FRAME

} // namespace dov::qo
