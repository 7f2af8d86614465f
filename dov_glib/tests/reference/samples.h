// Raw images, put together byte by byte. Nothing here shares code with the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dov::glib::reference {

using Bytes = std::vector<uint8_t>;

// Little-endian numbers of `size` bytes.
uint32_t Get(const Bytes& bytes, size_t offset, int size);
void Put(Bytes& bytes, size_t offset, int size, uint32_t value);

// How much dark background lies before and after the paper.
struct Margins {
    int firstLines = 0;
    int lastLines = 0;
    int firstSamples = 0;
    int lastSamples = 0;
};

struct QoSample {
    int lines = 40;
    int samples = 24;
    int type = 1;
    int kind = 1;
    int shadingMode = 3;
    int settingA = 1;
    int settingB = 2;
    int dpiX = 200;
    int dpiY = 200;
    int brightness = 0;
    int contrast = 0;
    bool brightnessFirst = false;
    bool crop = false;
    Margins margins;
    unsigned seed = 1;
};

struct QrSample {
    int lines = 40;
    int samples = 24;
    int side = 2;
    int colorMode = 1;
    int colorLayout = 0;
    int bits = 8;
    int dpiY = 200;
    int gainStart = 0;
    bool crop = false;
    Margins margins;
    unsigned seed = 1;
};

// The paper is noise of every grey level, and the calibration is random.
Bytes Make(const QoSample& sample);
Bytes Make(const QrSample& sample);

// In the file form.
Bytes MakeQc(const Bytes& visible, const Bytes& ultraviolet);

} // namespace dov::glib::reference
