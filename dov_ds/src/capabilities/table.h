#pragma once

#include <twain_dov.h>

#include <vector>

#include "capabilities/descriptor.h"

namespace dov::ds {

// ICAP_BITDEPTH stands for one of these, by the current pixel type.
inline constexpr TW_UINT16 ICAP_BITDEPTH_BW = 0xC000;
inline constexpr TW_UINT16 ICAP_BITDEPTH_GRAY = 0xC001;
inline constexpr TW_UINT16 ICAP_BITDEPTH_RGB = 0xC002;

struct PaperSize {
    double widthCm;
    double heightCm;
};
inline constexpr PaperSize kA4{21, 29.7};

// Every capability that the source knows, in inches, before a reader's model is applied.
std::vector<CDescCap> CapabilityTable();

} // namespace dov::ds
