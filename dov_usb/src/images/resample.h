// What is done to a raw image between the reader and the image library.
#pragma once

#include "images/image_object.h"

namespace dov::usb {

// Reduces an image of five planes to its three colours, and leaves any other alone.
DOV_STATUS Img_ReorderPlanes(DOV_IMAGE_OBJECT& image);

// Carries out the image's ratios: first along the transport, then along the sensor.
DOV_STATUS Img_Resample(DOV_IMAGE_OBJECT& image);

} // namespace dov::usb
