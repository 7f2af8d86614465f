#pragma once

#include "dov_glib.h"
#include "image/image.h"

namespace dov::glib {

enum class Side : uint8_t { Unknown = 0, Front = 1, Rear = 2 };

void SetQualityHook(GRLIB_IQA_MEM_FUNC hook);

// Shows a copy of a freshly decoded front or rear to the image-quality function, if there is one.
void OfferToQualityHook(const Image& image, Side side);

} // namespace dov::glib
