// The strip that an older reader sends for the host to read: `width` scan lines of `height`
// samples, scan line after scan line, the line's right-hand end first. It is corrected in place.
#pragma once

#include <cstdint>
#include <span>

namespace dov::usb {

// The older sensor's gain page: one byte for each sensor sample.
using GainPage = std::span<const uint8_t>;

// value × (256 + gain) / 256, at most 255. `firstSample` is the sensor sample of the strip's
// sample 0. A sample beyond the end of the page has no gain of its own and stays as it came.
void Ocr_CorrectStripGain(std::span<uint8_t> strip, uint32_t firstSample, GainPage gain,
                          uint32_t width, uint32_t height);

// Rec. 709's weights of green, red and blue, in 1/32768.
constexpr uint8_t Ocr_RgbToGrey(uint8_t green, uint8_t red, uint8_t blue) {
    return static_cast<uint8_t>((23434U * green + 6969U * red + 2365U * blue) >> 15);
}

// In colour the scan lines cycle through three colours, each taking the other two from the lines
// beside it. They are mixed in place, three at a time from the end, into grey; the first three
// stay as they came, and so does a strip of fewer than six lines, which has no whole group beside
// the first. The line after the last reads as 0.
void Ocr_StripToGrey(std::span<uint8_t> strip, uint32_t width, uint32_t height);

// The scan lines of the codeline zone, which the decode register gives in millimetres from the
// start of the strip: 7.874 lines a millimetre, in single precision, the fraction cut off.
uint32_t Ocr_ZoneLines(uint8_t millimetres);

} // namespace dov::usb
