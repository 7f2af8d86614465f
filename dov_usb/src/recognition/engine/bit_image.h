// A codeline image in grey, and the same image as one bit of ink per pixel.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dov::ocr {

inline constexpr int kMaxRows = 128;
inline constexpr int kMaxColumns = 65535;

// A strip as the reader scans it: column after column, each from the top down, 0 darkest.
// Column 0 is the right-hand end of the line, which passes the sensor first.
struct LineImage {
    const uint8_t* samples = nullptr;
    int width = 0;
    int height = 0;
};

using BitColumn = std::bitset<kMaxRows>;

struct BitImage {
    std::vector<BitColumn> columns;
    int height = 0;

    [[nodiscard]] int width() const { return static_cast<int>(columns.size()); }
    [[nodiscard]] const BitColumn& column(int x) const { return columns[static_cast<size_t>(x)]; }
    [[nodiscard]] bool ink(int x, int y) const { return column(x)[static_cast<size_t>(y)]; }
};

// The rows from `first` to `last`, inclusive.
inline BitColumn RowMask(int first, int last) {
    const auto count = static_cast<size_t>(last + 1 - first);
    return ~BitColumn{} >> (kMaxRows - count) << static_cast<size_t>(first);
}

// Marks as ink what is darker than its surroundings. The image has at most `kMaxRows` rows.
BitImage Ocr_Binarize(const LineImage& image);

} // namespace dov::ocr
