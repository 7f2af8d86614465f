#pragma once

#include "document/adjust.h"
#include "document/reading.h"

#include <span>

namespace dov::qo {

// `frame` is in millimetres. Finding nothing gives an empty text.
Reading ReadOcr(DI_HANDLE image, const ImageGeometry& geometry, const Frame& frame,
                std::span<const int32_t> fonts);
Reading ReadBarcode(DI_HANDLE image, const ImageGeometry& geometry, const Frame& frame,
                    std::span<const int32_t> types);

} // namespace dov::qo
