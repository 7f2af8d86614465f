#include "raw/shading.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dov::glib {

Shading::Shading(int samples, const uint8_t* gain, int gainShift, const uint8_t* dark)
    : factors_(static_cast<size_t>(samples), kUnitFactor), dark_(static_cast<size_t>(samples)) {
    if (gain)
        for (size_t s = 0; s < factors_.size(); ++s)
            factors_[s] = static_cast<uint16_t>(kUnitFactor + (gain[s] << gainShift));
    if (dark)
        std::copy_n(dark, samples, dark_.begin());
}

void Shading::shade(const uint8_t* line, Range samples, uint8_t* out) const {
    int s = samples.first;
#ifdef __SSE2__
    // Unpacking a byte above a zero multiplies it by 256, so the high word of its product with the
    // factor is exactly lit * factor / 256. That is at most 255 * 1276 / 256, so the signed pack
    // limits it to 255.
    constexpr int kLanes = 16;
    const auto load = [](const void* from) {
        return _mm_loadu_si128(static_cast<const __m128i*>(from));
    };
    const __m128i zero = _mm_setzero_si128();
    const uint16_t* factors = factors_.data();
    const uint8_t* dark = dark_.data();
    for (; samples.end - s >= kLanes; s += kLanes, out += kLanes) {
        const __m128i lit = _mm_subs_epu8(load(line + s), load(dark + s));
        const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, lit), load(factors + s));
        const __m128i high =
            _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, lit), load(factors + s + kLanes / 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
    }
#endif
    for (; s < samples.end; ++s)
        *out++ = shade(line, s);
}

} // namespace dov::glib
