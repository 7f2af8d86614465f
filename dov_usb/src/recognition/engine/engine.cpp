/*
 * Keeps a list of fonts, turns an image into ink bits and character boxes, and hands these to the
 * classifier to get a line's text. Fonts must be added before a selection can succeed, and the
 * selection decides whose cell size guides the boxes. Bits and boxes stay in the engine after a
 * read, so a call without an image classifies them again, perhaps under another selection.
 */
#include "recognition/engine/engine.h"

#include "recognition/engine/classify.h"
#include "recognition/engine/network.h"
#include "recognition/engine/segment.h"

namespace dov::ocr {
namespace {

bool IsSubstitute(FontId font, FontId wanted) {
    return (wanted == FontId{kFontOcrB, 0} && font.type == kFontOcrBAlphanumeric) ||
           (wanted == FontId{kFontE13B, 0} && font.type == kFontE13BThenOcrB);
}

// The font whose cell size guides the segmenter.
const Font* ReferenceFont(const Engine& engine) {
    for (const auto& font : engine.fonts) {
        // In generic mode this is the first font, so the order of adding matters.
        if (engine.selected == kGenericMode || font->id == engine.selected) {
            return font.get();
        }
    }
    return nullptr;
}

bool IsReadable(const LineImage& image) {
    return image.width >= 0 && image.width <= kMaxColumns && image.height >= 0 &&
           image.height <= kMaxRows;
}

} // namespace

void Ocr_Free(Engine& engine) {
    engine.fonts.clear();
    engine.bits.reset();
    engine.boxes.clear();
}

bool Ocr_AddFont(Engine& engine, Font font) {
    if (!IsSoundNetwork(font)) {
        return false;
    }
    engine.fonts.push_back(std::make_shared<const Font>(std::move(font)));
    return true;
}

size_t Ocr_GetFontCount(const Engine& engine) {
    return engine.fonts.size();
}

std::optional<DOV_OCR_FONT_INFO> Ocr_GetFontInfo(const Engine& engine, size_t index) {
    if (index >= engine.fonts.size()) {
        return std::nullopt;
    }
    const Font& font = *engine.fonts[index];
    return DOV_OCR_FONT_INFO{font.id, font.name, font.version};
}

bool Ocr_SelectFontByIndex(Engine& engine, size_t index) {
    if (index >= engine.fonts.size()) {
        return false;
    }
    engine.selected = engine.fonts[index]->id;
    return true;
}

bool Ocr_SelectFont(Engine& engine, FontId wanted, unsigned flags) {
    // Both settings change even when no font is found below.
    engine.locksFamily = (flags & kSelectNoLock) == 0;
    engine.restartsAfterLock = (flags & kSelectNoRestart) == 0;
    if (wanted == kGenericMode && !engine.fonts.empty()) {
        engine.selected = kGenericMode;
        return true;
    }
    // One past the last font means that none was found, so the final call returns false and leaves
    // the earlier selection in place.
    size_t substitute = engine.fonts.size();
    for (size_t i = 0; i < engine.fonts.size(); ++i) {
        const FontId font = engine.fonts[i]->id;
        const bool standsIn = IsSubstitute(font, wanted);
        if (standsIn && (flags & kSelectSubstituteIfNeeded) != 0) {
            substitute = i;
        } else if (font == wanted || (standsIn && (flags & kSelectFirstSubstitute) != 0)) {
            return Ocr_SelectFontByIndex(engine, i);
        }
    }
    return Ocr_SelectFontByIndex(engine, substitute);
}

std::optional<std::string> Ocr_ReadLine(Engine& engine, const LineImage* image) {
    const Font* reference = ReferenceFont(engine);
    if (image != nullptr) {
        // After a failure, a second pass must not read the previous document's line.
        engine.bits.reset();
        if (reference != nullptr && IsReadable(*image)) {
            BitImage bits = Ocr_Binarize(*image);
            engine.boxes = Ocr_Segment(bits, reference->cell);
            Ocr_FitBoxes(engine.boxes, reference->cell);
            // Stored last, once the boxes made from these bits are in place.
            engine.bits = std::move(bits);
        }
    }
    if (reference == nullptr || !engine.bits) {
        return std::nullopt;
    }
    const std::string text = Ocr_ClassifyLine(engine, *engine.bits, *reference);
    // The classifier's text runs in the opposite order to the returned line, so it is turned round
    // here.
    return std::string(text.rbegin(), text.rend());
}

} // namespace dov::ocr
