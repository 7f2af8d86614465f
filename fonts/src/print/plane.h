#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace dov::fonts {

// A rectangle of values, row after row.
template <typename T>
struct Plane {
    Plane() = default;
    Plane(int columns, int rows, T value = {})
        : width(columns), height(rows), values(static_cast<size_t>(columns) * rows, value) {}

    T& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    [[nodiscard]] T at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }

    // Beyond the edges, the nearest value.
    [[nodiscard]] T nearest(int x, int y) const {
        return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    }

    int width = 0;
    int height = 0;
    std::vector<T> values;
};

// Gaussian; the deviations are in pixels and above 0.
void Blur(Plane<float>& plane, float across, float down);

float Interpolate(const Plane<float>& plane, float x, float y);

} // namespace dov::fonts
