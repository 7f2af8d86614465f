// TWAIN's 16.16 fixed-point numbers, and frames made of them.
#pragma once

#include <twain.h>

#include <algorithm>
#include <cstdint>

namespace dov::ds {

inline constexpr double kFix32One = 65536;

// The number in units of 1/65536.
constexpr int32_t Fix32Steps(TW_FIX32 value) {
    return value.Whole * 65536 + value.Frac;
}

constexpr double Fix32ToDouble(TW_FIX32 value) {
    return Fix32Steps(value) / kFix32One;
}

// Rounds half away from zero. A number that does not fit becomes the nearest that does.
constexpr TW_FIX32 DoubleToFix32(double value) {
    const double rounded = value * kFix32One + (value < 0 ? -0.5 : 0.5);
    const auto steps = static_cast<int32_t>(std::clamp<double>(rounded, INT32_MIN, INT32_MAX));
    return {static_cast<TW_INT16>(steps >> 16), static_cast<TW_UINT16>(steps)};
}

// Rounds half away from zero.
constexpr int Fix32ValToInt(TW_FIX32 value) {
    return static_cast<int>(Fix32ToDouble(value) + (value.Whole < 0 ? -0.5 : 0.5));
}

constexpr TW_FRAME MakeFrame(double left, double top, double right, double bottom) {
    return {DoubleToFix32(left), DoubleToFix32(top), DoubleToFix32(right), DoubleToFix32(bottom)};
}

// Edges may coincide.
constexpr bool FrameContains(const TW_FRAME& outer, const TW_FRAME& inner) {
    const auto ordered = [](TW_FIX32 a, TW_FIX32 b) { return Fix32Steps(a) <= Fix32Steps(b); };
    return ordered(outer.Left, inner.Left) && ordered(outer.Top, inner.Top) &&
           ordered(inner.Right, outer.Right) && ordered(inner.Bottom, outer.Bottom);
}

constexpr bool FramesEqual(const TW_FRAME& a, const TW_FRAME& b) {
    return FrameContains(a, b) && FrameContains(b, a);
}

} // namespace dov::ds
