// Writes raw images to files: as they are, or converted by dov_glib.
#pragma once

#include "images/file_names.h"
#include "images/image_object.h"

namespace dov::usb {

DOV_STATUS Img_WriteFile(const DOV_IMAGE_OBJECT& image, const std::string& path, SaveFormat format);

// One QC container of an ultraviolet image and its companion, which converts to their difference.
DOV_STATUS Img_WritePairFile(const DOV_IMAGE_OBJECT& companion, const DOV_IMAGE_OBJECT& ultraviolet,
                             const std::string& path, SaveFormat format);

// The header of a QC container whose two images, of these sizes, follow it.
raw::DOV_QC_HEADER Img_PairHeader(size_t companionSize, size_t ultravioletSize);

} // namespace dov::usb
