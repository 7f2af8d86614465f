#include "raw/assemble.h"

#include "image/operations.h"

#include <algorithm>
#include <vector>

namespace dov::glib {
namespace {

// Scan lines are gathered until they fill a cache line of every picture row, while still in the
// cache themselves. Writing them one by one would touch a different cache line for every pixel.
constexpr int kBandLines = 64;

std::vector<uint8_t> Scratch(int rows, int rowBytes) {
    return std::vector<uint8_t>(static_cast<size_t>(rows) * static_cast<size_t>(rowBytes));
}

void InterleaveChannels(SourceRows channels, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i)
        for (int channel = 0; channel < 3; ++channel)
            *out++ = channels[channel][i];
}

int LineAt(int position, LineShape shape, Orientation orientation) {
    return orientation.linesReversed ? shape.lines - 1 - position : position;
}

void LayAsRows(LineShape shape, Orientation orientation, const LineSource& source,
               TargetRows picture) {
    const bool color = shape.channels > 1;
    std::vector<uint8_t> scratch = Scratch(color ? shape.channels : 0, shape.samples);
    for (int y = 0; y < shape.lines; ++y) {
        const TargetRows line{color ? scratch.data() : picture[y], shape.samples};
        source(LineAt(y, shape, orientation), line);
        if (orientation.samplesReversed)
            for (int channel = 0; channel < shape.channels; ++channel)
                ReverseBytes(line[channel], shape.samples);
        if (color)
            InterleaveChannels(line, shape.samples, picture[y]);
    }
}

// With each line's channels in successive rows, the transpose interleaves them into pixels as well.
void LayAsColumns(LineShape shape, Orientation orientation, const LineSource& source,
                  TargetRows picture) {
    if (orientation.samplesReversed)
        picture = picture.upsideDown(shape.samples);
    std::vector<uint8_t> scratch =
        Scratch(std::min(kBandLines, shape.lines) * shape.channels, shape.samples);
    const TargetRows band{scratch.data(), shape.samples};
    for (int x = 0; x < shape.lines;) {
        const int count = std::min(kBandLines, shape.lines - x);
        for (int i = 0; i < count; ++i)
            source(LineAt(x + i, shape, orientation), band.at(0, ptrdiff_t{i} * shape.channels));
        Transpose(band, shape.samples, count * shape.channels,
                  picture.at(ptrdiff_t{x} * shape.channels, 0));
        x += count;
    }
}

} // namespace

Image Assemble(LineShape shape, Orientation orientation, const LineSource& source) {
    const int bits = 8 * shape.channels;
    Image image = orientation.turned ? Image(shape.samples, shape.lines, bits)
                                     : Image(shape.lines, shape.samples, bits);
    (orientation.turned ? LayAsRows : LayAsColumns)(shape, orientation, source, image.rows());
    image.traits.color = shape.channels > 1;
    return image;
}

} // namespace dov::glib
