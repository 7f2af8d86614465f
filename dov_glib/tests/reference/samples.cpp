/*
 * Builds raw scans in memory from a seed, so equal settings give equal bytes. Header fields go to
 * fixed offsets, then calibration and pixels are drawn from one random generator. The order of the
 * draws is part of the result: moving one changes the values after it.
 */
#include "reference/samples.h"

#include <random>

namespace dov::glib::reference {
namespace {

// Rows run line by line with a line's planes together, the order that Qo::shaded reads. Each
// sample takes two draws, paper or not, so changing the margins does not shift the noise
// elsewhere.
template <class Sample>
Bytes Scan(const Sample& sample, int planes, std::mt19937& random) {
    const Margins& margins = sample.margins;
    Bytes pixels;
    for (int row = 0; row < sample.lines * planes; ++row) {
        const int line = row / planes;
        for (int s = 0; s < sample.samples; ++s) {
            const bool paper =
                line >= margins.firstLines && line < sample.lines - margins.lastLines &&
                s >= margins.firstSamples && s < sample.samples - margins.lastSamples;
            const bool light = random() % 4 != 0;
            pixels.push_back(!paper  ? 8 + random() % 16
                             : light ? 160 + random() % 96
                                     : random() % 160);
        }
    }
    return pixels;
}

void Append(Bytes& bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

Bytes Header(std::initializer_list<int> firstBytes, size_t size) {
    Bytes bytes(firstBytes.begin(), firstBytes.end());
    bytes.resize(size);
    return bytes;
}

} // namespace

uint32_t Get(const Bytes& bytes, size_t offset, int size) {
    uint32_t value = 0;
    // Widening to 32 bits keeps a fourth byte of 128 or more out of a signed shift; at throws when
    // the range runs past the end.
    for (int i = 0; i < size; ++i)
        value |= uint32_t{bytes.at(offset + i)} << 8 * i;
    return value;
}

// Keeps only the low bytes, so a brightness of -50 is stored as 206 and Qo::finished reads it back
// as signed.
void Put(Bytes& bytes, size_t offset, int size, uint32_t value) {
    for (int i = 0; i < size; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> 8 * i);
}

Bytes Make(const QoSample& sample) {
    std::mt19937 random(sample.seed);
    const int planes = sample.type == 2 || sample.type == 4 ? 3 : 1;
    const int mode = sample.shadingMode;
    const int gainRows = mode == 0 ? 0 : planes;
    const int darkRows = mode < 2 ? 0 : mode == 2 || mode == 5 ? 1 : planes;

    Bytes bytes = Header({'Q', 'O', 2, 6, 2, !sample.crop, sample.kind, sample.settingA,
                          sample.settingB, sample.type},
                         32);
    Put(bytes, 12, 4, sample.lines);
    Put(bytes, 16, 4, sample.samples);
    Put(bytes, 20, 2, sample.dpiX);
    Put(bytes, 22, 2, sample.dpiY);
    Put(bytes, 24, 1, mode);
    Put(bytes, 25, 1, sample.brightness);
    Put(bytes, 26, 1, sample.contrast);
    Put(bytes, 27, 1, sample.brightnessFirst);
    for (int i = 0; i < gainRows * sample.samples; ++i)
        bytes.push_back(random() % (i % 5 == 0 ? 256 : 48));
    for (int i = 0; i < darkRows * sample.samples; ++i)
        bytes.push_back(random() % 24);
    // Must stay between the calibration and the pixels: 24 samples with one gain row and one dark
    // row give 32 + 48 = 80.
    Put(bytes, 28, 4, static_cast<uint32_t>(bytes.size()));
    Append(bytes, Scan(sample, planes, random));
    return {bytes.begin(), bytes.end()}; // no spare capacity to hide a read past the end
}

Bytes Make(const QrSample& sample) {
    std::mt19937 random(sample.seed);
    Bytes bytes =
        Header({'Q', 'R', sample.crop ? 1 : 2, sample.side, sample.colorMode, sample.bits}, 3088);
    Put(bytes, 6, 2, sample.lines);
    Put(bytes, 8, 2, sample.samples);
    Put(bytes, 10, 1, 200);
    Put(bytes, 11, 1, sample.dpiY);
    Put(bytes, 12, 1, sample.colorLayout);
    Put(bytes, 13, 2, sample.gainStart);
    // Entries from 864 up stay 0, a gain that leaves the sample unchanged.
    for (int table = 0; table < 3; ++table)
        for (int i = 0; i < 864; ++i)
            bytes[16 + 1024 * table + i] = random() % (i % 5 == 0 ? 256 : 48);

    const Bytes pixels = Scan(sample, 1, random);
    if (sample.bits != 4)
        Append(bytes, pixels);
    // 0xA7 and 0x3C pack to 0xA3; a last sample without a partner gets a zero low half.
    for (size_t i = 0; sample.bits == 4 && i < pixels.size(); i += 2)
        bytes.push_back((pixels[i] & 0xF0) | (i + 1 < pixels.size() ? pixels[i + 1] >> 4 : 0));
    return {bytes.begin(), bytes.end()};
}

Bytes MakeQc(const Bytes& visible, const Bytes& ultraviolet) {
    Bytes bytes = Header({'Q', 'C', 1, 0, 1}, 68);
    Put(bytes, 12, 4, 2);
    Put(bytes, 16, 4, 8);
    Put(bytes, 52, 4, 68);
    Append(bytes, visible);
    // The buffer's size equals the second image's offset only at this point: 100 visible bytes
    // give 168.
    Put(bytes, 60, 4, static_cast<uint32_t>(bytes.size()));
    Append(bytes, ultraviolet);
    Put(bytes, 8, 4, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

} // namespace dov::glib::reference
