#pragma once

#include "dov_glib.h"
#include "image/image.h"

#include <utility>

namespace dov::glib {

enum class FlipKind : uint8_t { Mirror = GRLIB_FLIP_MIRROR, UpsideDown = GRLIB_FLIP_UPSIDE_DOWN };
enum class Rotation : uint8_t {
    Clockwise = GRLIB_ROTATE_CLOCKWISE,
    Half = GRLIB_ROTATE_HALF,
    Counterclockwise = GRLIB_ROTATE_COUNTERCLOCKWISE,
};

// Each fails with GRLIB_ERR_BAD_KIND for an unknown code.
FlipKind ToFlipKind(uint8_t code);
Rotation ToRotation(uint8_t code);

// Each fails with GRLIB_ERR_BAD_KIND, leaving the image as it was, when its depth cannot take the
// kind.
void Flip(Image& image, FlipKind kind);
void Rotate(Image& image, Rotation kind);

// Where a picture's pixel (x, y) is stored: at column x of row y, or at column y of row x when
// `transposed`; columns and rows are each counted from the far end when reversed.
struct Placement {
    bool transposed = false;
    bool columnsReversed = false;
    bool rowsReversed = false;
};

// The picture that a 1-bit image stores in that placement. Transposing exchanges the resolutions.
Image Upright(const Image& stored, Placement placement);

// An 8-bit image through the adaptive threshold; a copy of a 1-bit one.
Image ToBilevel(const Image& image);

Image Merge(const Image& top, const Image& bottom, int gapRows);
std::pair<Image, Image> Split(const Image& image, int gapRows);

// Copies `count` 24-bit pixels with their first and third bytes exchanged. Works in place too.
void SwapRedBlue(const uint8_t* source, int count, uint8_t* target);

void ReverseBytes(uint8_t* bytes, int count);

} // namespace dov::glib
