// The readings of one line that a font code asks for.
#pragma once

#include "device/blocks.h"
#include "recognition/engine/engine.h"

namespace dov::usb {

// A font type in the low six bits, and at most one of the two variant bits.
using DOV_OCR_FONT_CODE = uint8_t;
inline constexpr DOV_OCR_FONT_CODE kFontCodeMixed = 0x40;  // E13B with OCR-B, whatever the type
inline constexpr DOV_OCR_FONT_CODE kFontCodeTagged = 0x80; // several passes, each in a segment

// The register's optical font code, cleared of what has no meaning.
DOV_OCR_FONT_CODE Ocr_GetFontCode(const DecodeBlock& decode);

struct OcrPass {
    uint8_t fontType = 0;
    unsigned selectFlags = 0;
    char letter = '\0'; // leads the pass's segment; none when the text goes as it was read
};

inline constexpr OcrPass kOcrBPass{ocr::kFontOcrB, 0, 'b'};
inline constexpr OcrPass kOcrBAlphanumericPass{ocr::kFontOcrBAlphanumeric, 0, 'f'};
inline constexpr OcrPass kOcrAPass{ocr::kFontOcrA, 0, 'a'};
inline constexpr char kSegmentEnd = 0x17;

// Those of the newer generation; empty for a code that the engine has no font type for.
std::vector<OcrPass> Ocr_PassesV3(DOV_OCR_FONT_CODE code);

// The pass's text or segment. Without an image it reads the boxes of the pass before it.
std::optional<std::string> Ocr_ReadPass(ocr::Engine& engine, const OcrPass& pass,
                                        const ocr::LineImage* image);

} // namespace dov::usb
