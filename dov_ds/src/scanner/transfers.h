// The three ways in which an image reaches the application.
#pragma once

#include <twain.h>

#include <string>

#include "capabilities/dev_caps.h"
#include "scanner/image_library.h"

namespace dov::ds {

// A packed device-independent bitmap in a new block, which the application frees.
TW_HANDLE NativeXfer(const Image& image);

// Writes as many whole rows as fit the application's buffer, from `firstRow` down, and describes
// them in `strip`.
void MemXfer(const Image& image, const TW_IMAGEINFO& info, TW_UINT32 firstRow,
             TW_IMAGEMEMXFER& strip);

void FileXfer(const Image& image, const std::string& fileName, const CDevCaps& caps);

// ICAP_JPEGQUALITY from 0 to 100, with TWAIN's named levels resolved.
int JpegQuality(const CDevCaps& caps);

} // namespace dov::ds
