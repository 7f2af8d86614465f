#pragma once

#include <cstdint>

namespace dov::sim {

// Noise that is the same in every run and on every platform.
constexpr uint32_t Scramble(uint32_t seed) {
    uint32_t bits = (seed + 1) * 0x9E3779B1U;
    bits = (bits ^ bits >> 15) * 0x85EBCA6BU;
    return bits ^ bits >> 13;
}

} // namespace dov::sim
