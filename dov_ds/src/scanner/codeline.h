#pragma once

#include <twain_dov.h>

#include <cstdint>
#include <string>

namespace dov::ds {

struct Codeline {
    std::string text;  // Without a font letter.
    TW_INT16 font = 0; // CTW_*, or 0 when it is not known.
    TW_FRAME frame{};  // Where the host read it; all zero when the reader did.
};

// The reader's decode register and dov_img name optical fonts by the same bits.
inline constexpr uint8_t kAllOpticalFonts = 15;

// The bit of an optical font; 0 for CTW_NONE.
uint8_t OpticalFontBit(int64_t font);

// The font of a mask of exactly one bit; otherwise 0.
TW_INT16 OpticalFontOf(uint32_t mask);

} // namespace dov::ds
