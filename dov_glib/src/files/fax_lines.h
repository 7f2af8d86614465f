// A decoder of one-dimensional group 3 fax data, for the files that libtiff's own decoder cannot
// hold: some releases keep room for only as many runs as a row has pixels, and a row that begins
// black and changes at every pixel has one more.
#pragma once

#include <cstdint>
#include <span>

namespace dov::glib {

// Decodes `rows` rows of `width` pixels into `target`, (width + 7) / 8 bytes a row, black as 1 and
// the leftmost pixel in the most significant bit. `data` holds its first bit in the least
// significant bit of each byte when `leastSignificantFirst`. Each row follows an end-of-line code,
// with any fill bits before it. Fails with GRLIB_ERR_READ on a row without its end-of-line code, on
// a code that is not in the tables or out of order, on a row that is longer or shorter than
// `width`, and when the data end before the last row.
void DecodeFaxLines(std::span<const uint8_t> data, bool leastSignificantFirst, uint32_t width,
                    uint32_t rows, std::span<uint8_t> target);

} // namespace dov::glib
