/*
 * Turns a raw QR scan into a finished image. DecodeQr checks the header, widens 4-bit samples to 8
 * bits, picks the part of the scan to keep and hands it to the grey or the colour decoder, then
 * adds type and resolutions and offers the result to the quality hook. Scan lines become the
 * picture's columns, with the samples running along them. Both decoders even out the sensor
 * through ShadingOf, and the colour one first plans which scan lines feed each column.
 */
#include "raw/assemble.h"
#include "raw/decode.h"
#include "raw/qr_crop.h"
#include "raw/quality_hook.h"

namespace dov::glib {
namespace {

using raw::DOV_QR_HEADER;

// Each nibble stands for the middle of its sixteen grey levels.
std::vector<uint8_t> ExpandNibbles(const uint8_t* packed, uint64_t count) {
    std::vector<uint8_t> samples(static_cast<size_t>(count));
    // Even samples take the high nibble and odd ones the low; the cast drops what the shift pushes
    // above eight bits. 0xA3 gives 0xA8 and 0x38.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<uint8_t>((i % 2 == 0 ? packed[i / 2] & 0xF0 : packed[i / 2] << 4) | 8);
    return samples;
}

int GainStep(const DOV_QR_HEADER& header) {
    const bool halved =
        header.colorMode == raw::QrColorMode::Color ? header.dpiY == 100 : header.dpiY < 140;
    return halved ? 2 : 1;
}

Shading ShadingOf(const DOV_QR_HEADER& header, const QrScan& scan, size_t channel) {
    // Without a stored start the samples are taken to end at the sensor's last element, so the
    // first one lies gainStep * samples before it.
    int start = header.gainStart() != 0 ? header.gainStart()
                                        : raw::kQrSensorElements - scan.gainStep * scan.samples;
    if (start < 0 || start > raw::kQrSensorElements)
        start = 0;
    const auto& table = header.gain[channel];
    std::vector<uint8_t> gain(static_cast<size_t>(scan.samples));
    auto entry = static_cast<size_t>(start);
    for (uint8_t& value : gain) {
        // Stepping past the table's end repeats its last gain.
        value = table[std::min(entry, table.size() - 1)];
        entry += static_cast<size_t>(scan.gainStep);
    }
    return {scan.samples, gain.data(), 0, nullptr};
}

Image DecodeGrey(const DOV_QR_HEADER& header, const QrScan& scan, Box box) {
    const Shading shading = ShadingOf(header, scan, 0);
    // The front's scan lines are laid out in reverse. Colour needs no such flag, because its front
    // walk already runs backwards.
    const Orientation orientation{.linesReversed = header.side == raw::QrSide::Front};
    return Assemble({box.lines.size(), box.samples.size(), 1}, orientation,
                    [&](int line, TargetRows out) {
                        shading.shade(scan.pixels[box.lines.first + line], box.samples, out[0]);
                    });
}

// In colour the light changes from one scan line to the next, so a column of pixels takes its
// channels from a centre line and its two neighbours. Which of them gives which channel goes round
// in three phases.
using LineOffsets = std::array<int, 3>; // from the centre, for each channel
using Phases = std::array<LineOffsets, 3>;
// Together with the walks these keep each channel on its own lines, apart from clamping: here
// channel 0 reads lines divisible by 3, channel 1 those one above and channel 2 those two above.
// The coarse table swaps the last two.
constexpr Phases kFinePhases{{{-1, 0, 1}, {0, 1, -1}, {1, -1, 0}}}; // from 150 dpi
constexpr Phases kCoarsePhases{{{-1, 1, 0}, {0, -1, 1}, {1, 0, -1}}};

// Columns come in groups of three, one of each phase.
struct Walk {
    int step; // from one centre line to the next
    std::array<size_t, 3> phases;
};
constexpr Walk kFrontWalk{-1, {0, 1, 2}};
constexpr Walk kRearWalk{1, {0, 2, 1}};
// The second arrangement has a centre on every other scan line.
constexpr Walk kSecondFrontWalk{-2, {0, 2, 1}};
constexpr Walk kSecondRearWalk{2, {0, 1, 2}};

// For each column of the picture, the scan line of each channel.
std::vector<LineOffsets> PlanColumns(const DOV_QR_HEADER& header, Range lines) {
    const bool second = header.colorLayout == raw::kQrSecondArrangement;
    const bool front = header.side == raw::QrSide::Front;
    const Walk& walk =
        front ? (second ? kSecondFrontWalk : kFrontWalk) : (second ? kSecondRearWalk : kRearWalk);
    const Phases& phases = header.dpiY >= 150 ? kFinePhases : kCoarsePhases;

    const int firstGroup = lines.first - lines.first % 3;
    const int lastCentre = lines.end - lines.end % (second ? 6 : 3) - 2;
    const int rearStart = firstGroup > 0 ? firstGroup - 2 : (second ? 4 : 1);
    int centre = front ? lastCentre : rearStart;

    std::vector<LineOffsets> columns;
    // The body runs at least once, so even a very short range gives three columns.
    do {
        for (const size_t phase : walk.phases) {
            LineOffsets& column = columns.emplace_back(phases[phase]);
            // A centre or its neighbour can fall outside the scan, as centre 0 with offset -1
            // does. The limit is the whole scan, not the box.
            for (int& line : column)
                line = std::clamp(centre + line, 0, header.scanLines - 1);
            centre += walk.step;
        }
    } while (front ? centre > std::max(firstGroup, 3) : centre < lastCentre);
    return columns;
}

void CorrectColor(const GRLIB_COLOR_COEFF& matrix, TargetRows channels, int count) {
    for (int i = 0; i < count; ++i) {
        // All three inputs are copied first, because each result overwrites a channel that the
        // next matrix rows still need.
        const std::array<double, 3> in{1.0 * channels[0][i], 1.0 * channels[1][i],
                                       1.0 * channels[2][i]};
        for (ptrdiff_t k = 0; k < 3; ++k) {
            const double* row = &matrix.m[3 * k];
            const double value = row[0] * in[0] + row[1] * in[1] + row[2] * in[2];
            channels[k][i] = value > 0 ? static_cast<uint8_t>(std::min(value, 255.0)) : 0;
        }
    }
}

Image DecodeColor(const DOV_QR_HEADER& header, const QrScan& scan, Box box,
                  const GRLIB_COLOR_COEFF& matrix) {
    const std::array shading{ShadingOf(header, scan, 0), ShadingOf(header, scan, 1),
                             ShadingOf(header, scan, 2)};
    const std::vector<LineOffsets> columns = PlanColumns(header, box.lines);
    return Assemble({static_cast<int>(columns.size()), box.samples.size(), 3}, {},
                    [&](int x, TargetRows out) {
                        const LineOffsets& lines = columns[static_cast<size_t>(x)];
                        for (size_t channel = 0; channel < shading.size(); ++channel)
                            shading[channel].shade(scan.pixels[lines[channel]], box.samples,
                                                   out[static_cast<ptrdiff_t>(channel)]);
                        CorrectColor(matrix, out, box.samples.size());
                    });
}

} // namespace

Image DecodeQr(RawBytes bytes, const GRLIB_COLOR_COEFF& matrix) {
    const auto header = bytes.header<DOV_QR_HEADER>();
    Require(header.bitsPerSample == 8 || header.bitsPerSample == 4, GRLIB_ERR_BAD_FORMAT);
    Require(header.colorMode >= raw::QrColorMode::Grey &&
                header.colorMode <= raw::QrColorMode::SecondGrey && header.sampleCount() > 0,
            GRLIB_ERR_BAD_HANDLE);
    const uint8_t* pixels = bytes.at(sizeof header, header.pixelBytes());
    // Declared out here because the scan points into it until the image is decoded.
    std::vector<uint8_t> expanded;
    if (header.bitsPerSample == 4) {
        expanded = ExpandNibbles(pixels, header.sampleCount());
        pixels = expanded.data();
    }

    const QrScan scan{
        header.scanLines, header.samples, {pixels, header.samples}, header.dpiY, GainStep(header)};
    const Box box = header.crop == raw::QrCrop::FindBorders
                        ? FindDocument(scan)
                        : Box{{0, scan.lines}, {0, scan.samples}};
    const bool color = header.colorMode == raw::QrColorMode::Color;
    Image image = color ? DecodeColor(header, scan, box, matrix) : DecodeGrey(header, scan, box);

    image.traits.type = color ? GRLIB_TYPE_QR_COLOR : GRLIB_TYPE_QR_GREY;
    image.traits.x = Resolution::FromDpi(header.dpiX);
    image.traits.y = Resolution::FromDpi(header.dpiY);
    OfferToQualityHook(image, static_cast<Side>(header.side));
    return image;
}

} // namespace dov::glib
