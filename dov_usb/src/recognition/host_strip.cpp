/*
 * Prepares a raw strip in place, one scan line of `height` samples after another: evens out the
 * sensor's gain, or turns colour lines into grey, and converts zone millimetres to scan lines.
 */
#include "recognition/host_strip.h"

#include <algorithm>
#include <cstddef>

namespace dov::usb {

void Ocr_CorrectStripGain(std::span<uint8_t> strip, uint32_t firstSample, GainPage gain,
                          uint32_t width, uint32_t height) {
    const size_t samples = std::min<size_t>(size_t{width} * height, strip.size());
    for (size_t at = 0; at < samples; ++at) {
        const size_t sensorSample = size_t{firstSample} + at % height;
        if (sensorSample >= gain.size())
            continue;
        // Gain 0 changes nothing; gain 64 turns 200 into 250, and gain 128 would give 300, which
        // is capped at 255.
        const unsigned corrected = (gain[sensorSample] + 256U) * strip[at] >> 8;
        strip[at] = static_cast<uint8_t>(std::min(corrected, 255U));
    }
}

void Ocr_StripToGrey(std::span<uint8_t> strip, uint32_t width, uint32_t height) {
    constexpr uint32_t kFewestLines = 6;
    if (width < kFewestLines || size_t{width} * height > strip.size())
        return;
    for (uint32_t s = 0; s < height; ++s) {
        // Sample s of scan line x, as it stands at that moment.
        const auto at = [&](uint32_t x) -> uint8_t {
            return x < width ? strip[size_t{x} * height + s] : 0;
        };
        const auto set = [&](uint32_t x, uint8_t value) { strip[size_t{x} * height + s] = value; };
        for (uint32_t k = 3 * (width / 3) - 1; k >= 5; k -= 3) {
            set(k, Ocr_RgbToGrey(at(k), at(k - 1), at(k + 1)));
            set(k - 1, Ocr_RgbToGrey(at(k - 2), at(k), at(k - 1)));
            set(k - 2, Ocr_RgbToGrey(at(k - 1), at(k - 2), at(k - 3)));
        }
    }
}

uint32_t Ocr_ZoneLines(uint8_t millimetres) {
    constexpr float kLinesPerMillimetre = 7.874F;
    const float lines = static_cast<float>(millimetres) * kLinesPerMillimetre;
    // The fraction is dropped: 10 mm is 78.74, so 78 lines.
    return static_cast<uint32_t>(lines);
}

} // namespace dov::usb
