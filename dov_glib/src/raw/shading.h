#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dov::glib {

// A run of scan lines or of samples; `end` is the first one outside it.
struct Range {
    int first;
    int end;

    int size() const { return end - first; }
};

struct Box {
    Range lines;
    Range samples;
};

// Evens out the sensor's elements for one channel: takes off each one's dark level, then amplifies
// it.
class Shading {
public:
    // Either row may be null. A sample is multiplied by (256 + (gain << gainShift)) / 256.
    Shading(int samples, const uint8_t* gain, int gainShift, const uint8_t* dark);

    uint8_t shade(const uint8_t* line, int sample) const {
        const auto s = static_cast<size_t>(sample);
        const int lit = std::max(line[s] - dark_[s], 0);
        return static_cast<uint8_t>(std::min(lit * factors_[s] / kUnitFactor, 255));
    }

    // Writes samples.size() bytes.
    void shade(const uint8_t* line, Range samples, uint8_t* out) const;

private:
    static constexpr uint16_t kUnitFactor = 256;

    std::vector<uint16_t> factors_;
    std::vector<uint8_t> dark_;
};

} // namespace dov::glib
