// What the source does to each side before the application gets it, in this order.
#pragma once

#include <twain.h>

#include <optional>

#include "capabilities/dev_caps.h"
#include "scanner/codeline.h"
#include "scanner/image_library.h"

namespace dov::ds {

void ApplyOrientation(const Image& image, const CDevCaps& caps);

// Reads the optical codeline from an upright front side, if the application has asked for one.
std::optional<Codeline> ReadOcrCodeline(const Image& image, uint32_t engine, const CDevCaps& caps);

// The threshold for black and white; brightness and contrast for the other pixel types.
void ApplyColour(const Image& image, const CDevCaps& caps);

// What the capabilities promise, with a size of -1 by -1.
TW_IMAGEINFO PromisedImageInfo(const CDevCaps& caps);

// The same with the size of `image`. Raises EXGEN_BADVALUE if the image breaks the promise.
TW_IMAGEINFO ComputeImageInfo(const Image& image, const CDevCaps& caps);

// ICAP_XRESOLUTION in dots per inch, whatever ICAP_UNITS is.
int ResolutionInDpi(const CDevCaps& caps);

} // namespace dov::ds
