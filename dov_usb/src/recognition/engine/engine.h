// The codeline recognition engine. It knows no device.
#pragma once

#include "recognition/engine/bit_image.h"
#include "recognition/engine/font.h"

#include <memory>
#include <optional>
#include <string_view>

namespace dov::ocr {

inline constexpr size_t kMaxTextLength = 255;
inline constexpr FontId kGenericMode{kFontAny, 0};

// Flags of `Ocr_SelectFont`. Type 8 can stand in for type 2, and type 6 for type 4.
inline constexpr unsigned kSelectFirstSubstitute = 1;    // Even before an exact font further on.
inline constexpr unsigned kSelectSubstituteIfNeeded = 2; // The last one, without an exact font.
inline constexpr unsigned kSelectNoLock = 4;    // Generic mode never settles on a font family.
inline constexpr unsigned kSelectNoRestart = 8; // It settles, but does not read the line again.

// One thread at a time may use an engine, from selecting a font to the last read. A copy is cheap,
// shares the fonts, and is independent otherwise.
struct Engine {
    std::vector<std::shared_ptr<const Font>> fonts;

    FontId selected = kGenericMode;
    bool locksFamily = true;
    bool restartsAfterLock = true;

    // The last image, kept for reading it again with another font.
    std::optional<BitImage> bits;
    Boxes boxes;
};

// The texts live as long as the font does.
struct DOV_OCR_FONT_INFO {
    FontId id;
    std::string_view name;
    std::string_view version;
};

// Forgets the fonts and the last image; the selection stays.
void Ocr_Free(Engine& engine);

// False, and the font is dropped, when its network is not sound.
bool Ocr_AddFont(Engine& engine, Font font);

size_t Ocr_GetFontCount(const Engine& engine);
std::optional<DOV_OCR_FONT_INFO> Ocr_GetFontInfo(const Engine& engine, size_t index);

bool Ocr_SelectFontByIndex(Engine& engine, size_t index);

// `kGenericMode` lets all fonts compete for each character.
bool Ocr_SelectFont(Engine& engine, FontId wanted, unsigned flags);

// Reads a line with the selected font; without an image, reads the last image's boxes again.
// Nothing when the font or the last image is missing, or the image has more than `kMaxRows` rows.
std::optional<std::string> Ocr_ReadLine(Engine& engine, const LineImage* image);

} // namespace dov::ocr
