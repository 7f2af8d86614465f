#pragma once

#include <cstdint>

namespace dov::sim {

enum class Light {
    White,
    Red,
    Green,
    Blue,
    Infrared,
    Fluorescence, // what the ultraviolet lamp brings out, at the strength the host shows it
    LampOff,      // stray light alone
    LampOn,       // stray light and fluorescence
    FilteredLamp, // fluorescence alone
};

struct Ink {
    uint8_t red, green, blue, infrared, fluorescence;

    // Fluorescence is faint: the host multiplies it by four.
    constexpr uint8_t under(Light light) const {
        const int white = (77 * red + 150 * green + 29 * blue + 128) >> 8;
        const int stray = 16 + white / 8;
        const int glow = fluorescence / 4;
        switch (light) {
        case Light::White: return static_cast<uint8_t>(white);
        case Light::Red: return red;
        case Light::Green: return green;
        case Light::Blue: return blue;
        case Light::Infrared: return infrared;
        case Light::Fluorescence: return fluorescence;
        case Light::LampOff: return static_cast<uint8_t>(stray);
        case Light::LampOn: return static_cast<uint8_t>(stray + glow);
        case Light::FilteredLamp: return static_cast<uint8_t>(glow);
        }
        return 0;
    }
};

// Dyes vanish in the infrared; carbon and magnetic ink do not.
inline constexpr Ink kPaper = {244, 240, 226, 240, 40};
inline constexpr Ink kTint = {214, 230, 222, 240, 40};
inline constexpr Ink kGuilloche = {186, 212, 204, 240, 40};
inline constexpr Ink kCarbon = {24, 24, 28, 24, 8};
inline constexpr Ink kBankBlue = {20, 52, 112, 90, 8};
inline constexpr Ink kPenBlue = {36, 48, 150, 220, 16};
inline constexpr Ink kStampRed = {240, 70, 70, 240, 24};
inline constexpr Ink kSecurityInk = {244, 240, 226, 240, 220}; // like paper, except under the lamp

} // namespace dov::sim
