// From the raw strip to the image that the engine reads.
#pragma once

#include "images/image_object.h"
#include "recognition/engine/bit_image.h"

namespace dov::usb {

// The samples without paper above and below the strip, which are made white.
struct StripMargins {
    uint32_t top = 0;
    uint32_t bottom = 0;
};

// The part of a strip that the decode register names: corrected, grey, its first scan line at the
// right and its first sample at the top.
struct DOV_OCR_RECORD {
    ByteBuffer grey;
    uint32_t samples = 0;

    ocr::LineImage view() const {
        return {grey.bytes().data(), static_cast<int>(grey.bytes().size() / samples),
                static_cast<int>(samples)};
    }
};

// DOV_ST_BAD_VALUE when the zone starts beyond the strip.
DOV_STATUS Ocr_CropZone(DOV_OCR_RECORD& record, const DOV_IMAGE_OBJECT& strip,
                        const DecodeBlock& decode, StripMargins margins);

} // namespace dov::usb
