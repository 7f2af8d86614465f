#pragma once

#include "dov_glib.h"
#include "files/formats.h"

namespace dov::glib {

// Reads a file of any of the six formats, and aligns its width.
Image LoadImageFile(const char* path, const GRLIB_COLOR_COEFF& matrix);

// These align the width of `image` itself, unless a thresholded copy is what gets written.
void SaveImageFile(Image& image, GRLIB_FILE_TYPE type, const char* path, int jpegQuality);
void SaveImageToMemory(Image& image, void* memory);
Dib SaveImageAsDib(Image& image);

} // namespace dov::glib
