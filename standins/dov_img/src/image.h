#pragma once

#include "bitmap.h"

#include <dov_img.h>

#include <cstdint>
#include <vector>

namespace dov::img {

// What a handle stands for.
struct Image {
    Bitmap bitmap;
    DI_IMAGE_SETTINGS settings;
    int paperLevel; // anything darker that reaches the image's border is background
};

Image OpenImage(const DI_OPEN_PARAMS& params);
void Describe(Image& image, DI_IMAGE_INFO* info);
void Process(Image& image, const DI_PROCESS_PARAMS& params);
void Save(const Image& image, DI_SAVE_PARAMS& params);

} // namespace dov::img
