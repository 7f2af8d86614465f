/*
 * Draws repeatable numbers from one 64-bit state; each draw advances it by one step, so the same
 * seed and the same order of calls give the same values.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace dov::fonts {

// SplitMix64. The standard distributions differ between libraries; these do not.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) { state_ = next(); }

    uint64_t next() {
        uint64_t z = state_ += 0x9E3779B97F4A7C15;
        z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
        z = (z ^ z >> 27) * 0x94D049BB133111EB;
        return z ^ z >> 31;
    }

    // The limit must be above 0.
    size_t below(size_t limit) { return next() % limit; }

    float uniform(float low, float high) {
        // A float holds 24 bits exactly, so uniform(0, 1) stays below 1.
        return low + (high - low) * static_cast<float>(next() >> 40) / (1 << 24);
    }

    bool chance(float probability) { return uniform(0, 1) < probability; }

    // Bell-shaped, as the sum of four uniform numbers: never beyond 3.5 deviations.
    float normal(float mean, float deviation) {
        // Four numbers from 0 to 65535 have a mean sum of 131070 and a deviation of 2 * 65536 /
        // sqrt(12).
        constexpr float kMeanOfSum = 2 * 65535;
        constexpr float kDeviationOfSum = 37837;
        const uint64_t r = next();
        const auto sum = (r & 0xFFFF) + (r >> 16 & 0xFFFF) + (r >> 32 & 0xFFFF) + (r >> 48);
        return mean + (static_cast<float>(sum) - kMeanOfSum) * (deviation / kDeviationOfSum);
    }

    template <typename Container>
    const auto& pick(const Container& items) {
        return items[below(items.size())];
    }

private:
    uint64_t state_;
};

} // namespace dov::fonts
