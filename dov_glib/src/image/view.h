#pragma once

#include <cstddef>
#include <cstdint>

namespace dov::glib {

// Rows of bytes that someone else owns. The stride is negative when they run upwards in memory.
template <class Byte>
struct Rows {
    Byte* first;
    ptrdiff_t stride;

    Byte* operator[](ptrdiff_t y) const { return first + y * stride; }
    Rows at(ptrdiff_t x, ptrdiff_t y) const { return {(*this)[y] + x, stride}; }
    Rows upsideDown(int height) const {
        return {height > 0 ? (*this)[height - 1] : first, -stride};
    }
    operator Rows<const Byte>() const { return {first, stride}; }
};

using SourceRows = Rows<const uint8_t>;
using TargetRows = Rows<uint8_t>;

// target[x][y] = source[y][x] for `height` source rows of `width` bytes.
void Transpose(SourceRows source, int width, int height, TargetRows target);

} // namespace dov::glib
