// The images that a document can have, and the selectors by which callers name them.
#pragma once

#include "base/status.h"
#include "device/blocks.h"
#include "raw_image.h"

#include <optional>

namespace dov::usb {

// Odd kinds are of the rear side.
enum class ImageKind : uint8_t {
    DOV_IMG_FRONT = 0,
    DOV_IMG_REAR = 1,
    DOV_IMG_WINDOW1 = 2,
    DOV_IMG_STRIP = 4,
    DOV_IMG_WINDOW2 = 10,
    DOV_IMG_STRIP_I = 12,  // the strip as the recognition engine sees it
    DOV_IMG_BU_FRONT = 16, // the companions of the ultraviolet images, taken with the lamp off
    DOV_IMG_BU_REAR = 17,
    DOV_IMG_UV_FRONT = 24,
    DOV_IMG_UV_REAR = 25,
    DOV_IMG_IR_FRONT = 32,
    DOV_IMG_IR_REAR = 33,
};
using enum ImageKind;

constexpr bool IsRear(ImageKind kind) {
    return (static_cast<uint8_t>(kind) & 1) != 0;
}
constexpr bool IsWindow(ImageKind kind) {
    return kind == DOV_IMG_WINDOW1 || kind == DOV_IMG_WINDOW2;
}
constexpr bool IsStrip(ImageKind kind) {
    return kind == DOV_IMG_STRIP || kind == DOV_IMG_STRIP_I;
}
constexpr bool IsCompanion(ImageKind kind) {
    return kind == DOV_IMG_BU_FRONT || kind == DOV_IMG_BU_REAR;
}
constexpr bool IsUltraviolet(ImageKind kind) {
    return kind == DOV_IMG_UV_FRONT || kind == DOV_IMG_UV_REAR;
}
constexpr bool IsInfrared(ImageKind kind) {
    return kind == DOV_IMG_IR_FRONT || kind == DOV_IMG_IR_REAR;
}
constexpr ImageKind CompanionOf(ImageKind ultraviolet) {
    return IsRear(ultraviolet) ? DOV_IMG_BU_REAR : DOV_IMG_BU_FRONT;
}

struct KindTraits {
    ImageKind kind;
    std::optional<size_t> slot;
    uint8_t enableBit; // in the side's byte of the document information; 0 for none
    std::optional<Page> page;
    std::optional<raw::QoKind> headerKind; // none for what travels in no QO image
    const char* suffix;
};
const KindTraits& TraitsOf(ImageKind kind);

inline constexpr size_t kSlotCount = 10;

bool Dev_IsImageKindEnabled(ImageKind kind, const DocumentInfo& info);

// The rectangle of a window kind.
const ImageWindow& WindowOf(ImageKind window, const DocumentInfo& info);

// The kind behind a DOV_SEL_* value. That of an ultraviolet pair is its ultraviolet image.
std::optional<ImageKind> KindOfSelector(uint32_t selector);

// Whether a run's option word asks for the selector's image.
constexpr bool Selects(uint32_t options, uint32_t selector) {
    return (options & selector) == selector;
}

} // namespace dov::usb
