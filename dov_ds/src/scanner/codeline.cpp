/*
 * Translates between TWAIN's optical font values and the font bits of dov_img; both directions
 * search the same table, so an entry added there is known to both, and an unmatched value gives 0.
 */
#include "scanner/codeline.h"

#include <dov_img.h>

namespace dov::ds {
namespace {

constexpr struct {
    TW_INT16 font;
    uint8_t bit;
} kOpticalFonts[] = {
    {CTW_OCRA, DI_FONT_OCRA},
    {CTW_OCRB, DI_FONT_OCRB},
    {CTW_E13B, DI_FONT_E13B},
    {CTW_OCRBALFANUM, DI_FONT_OCRB_ALPHA},
};

} // namespace

uint8_t OpticalFontBit(int64_t font) {
    for (const auto& entry : kOpticalFonts) {
        if (entry.font == font)
            return entry.bit;
    }
    return 0;
}

TW_INT16 OpticalFontOf(uint32_t mask) {
    for (const auto& entry : kOpticalFonts) {
        if (entry.bit == mask)
            return entry.font;
    }
    return 0;
}

} // namespace dov::ds
