// The raw formats decoded the slow and obvious way, one pixel at a time.
#pragma once

#include "reference/samples.h"

#include <array>

namespace dov::glib::reference {

// Rows from the top; 24-bit pixels are red, green, blue.
struct Picture {
    int width = 0;
    int height = 0;
    int bits = 8;
    Bytes pixels;

    bool operator==(const Picture&) const = default;
};

using Matrix = std::array<double, 9>;
inline constexpr Matrix kDefaultMatrix{1.25, 0.1, 0.1, 0.1, 1.25, 0.1, 0.1, 0.1, 1.25};

Picture PlainQo(const Bytes& raw);
Picture PlainQr(const Bytes& raw, const Matrix& matrix = kDefaultMatrix);

} // namespace dov::glib::reference
