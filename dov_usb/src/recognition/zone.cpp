/*
 * Cuts the zone named by the decode register out of a resampled strip and writes it as upright
 * grey bytes. Ocr_CropZone checks the header, works out the range of scan lines and fills the
 * record, asking CorrectedStrip for each sample outside the margins. The correction is done sample
 * by sample on reading, so the strip itself is not changed.
 */
#include "recognition/zone.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr uint16_t kEngineDpi = 200;
constexpr uint8_t kWhite = 255;
constexpr uint8_t kTurned = 1; // as an orientation setting

// 7.874 lines a millimetre is 200 dpi, the one resolution that the crop accepts. The fraction is
// cut off: 10 mm gives 78 lines.
uint32_t ScanLinesOf(uint8_t millimetres) {
    return millimetres * 7874U / 1000;
}

// The strip's samples, evened out by its own calibration rows.
class CorrectedStrip {
public:
    // The shading mode indexes a table here, so it must have been checked against the table's size
    // first. The dark rows follow the gain rows in the calibration data.
    explicit CorrectedStrip(const DOV_IMAGE_OBJECT& strip)
        : shading_(raw::kShadingModes[strip.header().shadingMode]),
          planes_(strip.header().planes()), samples_(strip.header().samples),
          gain_(strip.calibration()), dark_(gain_.subspan(shading_.gainRows(planes_) * samples_)),
          pixels_(strip.pixels()) {}

    // Each plane is corrected by itself and the results are averaged: 200, 100 and 60 give 120.
    uint8_t grey(size_t line, size_t sample) const {
        int sum = 0;
        for (uint32_t plane = 0; plane < planes_; ++plane)
            sum += corrected(pixels_[(line * planes_ + plane) * samples_ + sample], plane, sample);
        return static_cast<uint8_t>(sum / static_cast<int>(planes_));
    }

private:
    // Dark is taken off before the gain is applied: value 120, dark 20 and a shifted gain of 64
    // give 100 × 320 / 256 = 125. A value below its dark level ends as 0.
    int corrected(int value, size_t plane, size_t sample) const {
        const size_t darkRow = shading_.dark == raw::DarkRows::PerPlane ? plane : 0;
        const int dark =
            shading_.dark == raw::DarkRows::None ? 0 : dark_[darkRow * samples_ + sample];
        const int gain =
            shading_.hasGain ? gain_[plane * samples_ + sample] << shading_.gainShift : 0;
        return std::clamp((value - dark) * (256 + gain) / 256, 0, int{kWhite});
    }

    // The initialisers run in the order of these declarations, and dark_ is computed from the four
    // members above it.
    raw::ShadingMode shading_;
    uint32_t planes_;
    size_t samples_;
    std::span<const uint8_t> gain_;
    std::span<const uint8_t> dark_;
    std::span<const uint8_t> pixels_;
};

} // namespace

DOV_STATUS Ocr_CropZone(DOV_OCR_RECORD& record, const DOV_IMAGE_OBJECT& strip,
                        const DecodeBlock& decode, StripMargins margins) {
    const raw::DOV_QO_HEADER& header = strip.header();
    if (!strip.holdsImage() || header.samples == 0 || header.dpiY != kEngineDpi)
        return DOV_ST_WRONG_STATE;
    const uint32_t start = ScanLinesOf(decode.opticalStart);
    if (header.shadingMode >= raw::kShadingModes.size() || start >= header.scanLines)
        return DOV_ST_BAD_VALUE;
    const uint32_t end =
        decode.opticalLength == 0
            ? header.scanLines
            : std::min(start + ScanLinesOf(decode.opticalLength), header.scanLines);

    record.samples = header.samples;
    if (!record.grey.allocate(size_t{end - start} * header.samples))
        return DOV_ST_STRIP_MEMORY;

    const CorrectedStrip corrected(strip);
    uint8_t* out = record.grey.bytes().data();
    for (uint32_t column = start; column < end; ++column) {
        const uint32_t line =
            header.orientationA == kTurned ? header.scanLines - 1 - column : column;
        for (uint32_t row = 0; row < header.samples; ++row) {
            // Margins are counted in output rows, after any turning. The same distance from the
            // bottom is also the mirrored sample index: with 100 samples, row 0 of a turned strip
            // reads sample 99.
            const uint32_t fromBottom = header.samples - 1 - row;
            const bool margin = row < margins.top || fromBottom < margins.bottom;
            *out++ = margin
                         ? kWhite
                         : corrected.grey(line, header.orientationB == kTurned ? fromBottom : row);
        }
    }
    return DOV_ST_OK;
}

} // namespace dov::usb
