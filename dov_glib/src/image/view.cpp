#include "image/view.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dov::glib {
namespace {

constexpr int kBlock = 16;
// This many source rows fill a whole cache line of each target row.
constexpr int kBand = 64;

void TransposeBytewise(SourceRows source, int width, int height, TargetRows target) {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            target[x][y] = source[y][x];
}

#ifdef __SSE2__

// Interleaving row i with row i + 8 rotates the eight bits of every byte's (row, column) address
// left by one, so four rounds exchange row and column.
inline void Interleave(const __m128i* in, __m128i* out) {
#pragma GCC unroll 8
    for (ptrdiff_t i = 0; i < kBlock / 2; ++i) {
        out[2 * i] = _mm_unpacklo_epi8(in[i], in[i + kBlock / 2]);
        out[2 * i + 1] = _mm_unpackhi_epi8(in[i], in[i + kBlock / 2]);
    }
}

inline void TransposeBlock(SourceRows source, TargetRows target) {
    __m128i a[kBlock];
    __m128i b[kBlock];
#pragma GCC unroll 16
    for (int i = 0; i < kBlock; ++i)
        a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source[i]));
    Interleave(a, b);
    Interleave(b, a);
    Interleave(a, b);
    Interleave(b, a);
#pragma GCC unroll 16
    for (int i = 0; i < kBlock; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target[i]), a[i]);
}

#else

void TransposeBlock(SourceRows source, TargetRows target) {
    TransposeBytewise(source, kBlock, kBlock, target);
}

#endif

} // namespace

void Transpose(SourceRows source, int width, int height, TargetRows target) {
    if (width < kBlock || height < kBlock) {
        TransposeBytewise(source, width, height, target);
        return;
    }
    // A block that would stick out is moved back inside, and does a few bytes a second time.
    for (ptrdiff_t band = 0; band < height; band += kBand) {
        const ptrdiff_t bandEnd = band + std::min<ptrdiff_t>(kBand, height - band);
        for (ptrdiff_t column = 0; column < width; column += kBlock) {
            const ptrdiff_t x = std::min<ptrdiff_t>(column, width - kBlock);
            for (ptrdiff_t row = band; row < bandEnd; row += kBlock) {
                const ptrdiff_t y = std::min<ptrdiff_t>(row, height - kBlock);
                TransposeBlock(source.at(x, y), target.at(y, x));
            }
        }
    }
}

} // namespace dov::glib
