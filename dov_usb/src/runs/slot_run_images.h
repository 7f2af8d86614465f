#pragma once

#include "runs/run_images.h"

namespace dov::usb {

// A run's images with host image processing. They lie in the record's slots until they are written.
std::unique_ptr<RunImages> MakeSlotRunImages(DOV_DEVICE& device, DOV_DOC_RECORD& record);

} // namespace dov::usb
