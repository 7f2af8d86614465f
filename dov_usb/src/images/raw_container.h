// Makes QO images of the reader's data and the host's calibration tables.
#pragma once

#include "device/device.h"
#include "images/image_object.h"

namespace dov::usb {

// What the reader says of one image.
struct RawSource {
    uint8_t id = 0;
    ImageKind kind = DOV_IMG_FRONT;
    uint32_t readings = 0;    // of the sensor: one or more for each scan line
    uint32_t samples = 0;     // for a window, those of the whole side
    uint32_t firstSample = 0; // where on the sensor the strip begins
    Orientation orientation;
    ResampleRatios ratios;

    static RawSource FromBlock(uint8_t id, ImageKind kind, const DocumentBlock& block);
};

// Receives the image as the sensor took it. After a failure `image` holds none.
DOV_STATUS Img_BuildRawContainer(DOV_DEVICE& device, DOV_IMAGE_OBJECT& image,
                                 const RawSource& source, const DocumentInfo& info);

// The same, then Img_ReorderPlanes and Img_Resample: an image that dov_glib can decode.
DOV_STATUS Img_ReceiveFinished(DOV_DEVICE& device, DOV_IMAGE_OBJECT& image, const RawSource& source,
                               const DocumentInfo& info);

// A QO image of kind DOV_IMG_STRIP_I from grey scan lines at 200 dpi that are corrected already.
DOV_STATUS Img_ToPlainBuffer(DOV_IMAGE_OBJECT& image, std::span<const uint8_t> grey,
                             uint32_t samples, Orientation orientation);

} // namespace dov::usb
