/*
 * Turns uncompressed BMP files into images and images into BMP files. Decoding checks the headers
 * and the file's length before it touches palette or pixels, and gives an empty image for what it
 * cannot take. Image rows run from the top without padding, while the file pads its rows and
 * mostly stores them from the bottom. The file has blue first and the image has red first, so both
 * directions copy each pixel reversed.
 */
#include "dov_sim_paper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace dov::sim {
namespace {

enum Field : size_t {
    kFileSize = 2,
    kPixelOffset = 10,
    kInfoSize = 14,
    kWidth = 18,
    kHeight = 22,
    kPlanes = 26,
    kDepth = 28,
    kCompression = 30,
    kDotsPerMetreX = 38,
    kDotsPerMetreY = 42,
    kHeadersSize = 54,
};
constexpr int kLongestSide = 20000;
constexpr double kMetresPerInch = 0.0254;

// Little-endian, read from the highest byte down: 0x2C, 0x01 with two bytes gives 0x012C = 300.
// There is no bounds check here, so the file must already be known to hold the headers.
uint32_t Get(std::span<const uint8_t> file, size_t at, size_t bytes = 4) {
    uint32_t value = 0;
    while (bytes-- > 0)
        value = value << 8 | file[at + bytes];
    return value;
}

// Writes four bytes even for a field of two, so neighbouring fields must be put in ascending
// order.
void Put(std::vector<uint8_t>& file, size_t at, size_t value) {
    for (size_t i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> 8 * i);
}

size_t StrideOf(int width, int depth) {
    // Rows fill whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // groups, or 16 bytes.
    return (static_cast<size_t>(width) * depth + 31) / 32 * 4;
}

using Palette = std::array<std::array<uint8_t, 3>, 256>; // blue, green, red

// The palette follows the info header, which states its own length, and ends at the pixels at the
// latest; missing entries stay black. The caller must first have checked that the pixels lie
// inside the file, as that bounds these reads too.
Palette PaletteOf(std::span<const uint8_t> file, int depth) {
    Palette palette{};
    uint64_t at = kInfoSize + uint64_t{Get(file, kInfoSize)};
    for (int i = 0; i < 1 << depth && at + 4 <= Get(file, kPixelOffset); ++i, at += 4)
        std::copy_n(&file[static_cast<size_t>(at)], 3, palette[i].begin());
    return palette;
}

// Painting programs write 72 or 96 dpi, or nothing, whatever the picture is.
int ResolutionOf(std::span<const uint8_t> file) {
    const double dpi = std::round(Get(file, kDotsPerMetreX) * kMetresPerInch);
    // 7874 dots per metre round to 200 dpi and are kept; 2835 give 72, which is replaced by 200.
    return dpi >= 100 && dpi <= 1200 ? static_cast<int>(dpi) : 200;
}

} // namespace

Image DecodeBmp(std::span<const uint8_t> file) {
    if (file.size() < kHeadersSize || file[0] != 'B' || file[1] != 'M')
        return {};
    const auto width = static_cast<int32_t>(Get(file, kWidth));
    const auto rows = static_cast<int32_t>(Get(file, kHeight));
    const auto depth = static_cast<int>(Get(file, kDepth, 2));
    const bool indexed = depth == 1 || depth == 4 || depth == 8;
    // These limits also keep std::abs and the bit count of a row, at most 20000 * 32, within an
    // int.
    if (width <= 0 || width > kLongestSide || rows < -kLongestSide || rows > kLongestSide ||
        !(indexed || depth == 24 || depth == 32) || Get(file, kCompression) != 0)
        return {};
    const int height = std::abs(rows);
    const size_t stride = StrideOf(width, depth);
    if (Get(file, kPixelOffset) + uint64_t{stride} * height > file.size())
        return {};

    const Palette palette = indexed ? PaletteOf(file, depth) : Palette{};
    // Entries that the file leaves out are black and so count as grey. One coloured entry makes
    // the image three channels, even if no pixel uses it.
    const bool grey = indexed && std::all_of(palette.begin(), palette.end(), [](const auto& c) {
                          return c[0] == c[1] && c[1] == c[2];
                      });
    const int channels = grey ? 1 : 3;
    Image image{width, height, channels, ResolutionOf(file),
                std::vector<uint8_t>(static_cast<size_t>(width) * height * channels)};
    uint8_t* out = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        // A negative height means that the top row is stored first. Otherwise the order is turned
        // round: of 3 rows, y = 0 reads stored row 2.
        const uint8_t* row =
            file.data() + Get(file, kPixelOffset) + stride * (rows < 0 ? y : height - 1 - y);
        for (int bit = 0; bit < width * depth; bit += depth) {
            const uint8_t* colour = row + bit / 8;
            // The leftmost pixel sits in the highest bits: at depth 4, bit 0 shifts by 4 and bit 4
            // by 0, and the mask keeps 4 bits.
            if (indexed)
                colour = palette[*colour >> (8 - depth - bit % 8) & ((1 << depth) - 1)].data();
            // At depth 32 the fourth byte is skipped, since the loop moves on by the depth and not
            // by the channels.
            out = std::reverse_copy(colour, colour + channels, out);
        }
    }
    return image;
}

Image ReadBmp(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return {};
    std::vector<uint8_t> file(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(size));
    // A file that cannot be opened, or that gives fewer bytes than its size promised, leaves the
    // stream failed.
    return in ? DecodeBmp(file) : Image{};
}

bool WriteBmp(const std::filesystem::path& path, const Image& image) {
    const int channels = image.channels;
    const size_t colours = channels == 1 ? 256 : 0;
    const size_t offset = kHeadersSize + 4 * colours;
    const size_t stride = StrideOf(image.width, 8 * channels);
    std::vector<uint8_t> file(offset + stride * image.height);
    // The file size must come after this, as these four bytes cover its first two. In the same way
    // kPlanes reaches over kDepth, which is therefore put second.
    Put(file, 0, 'B' | 'M' << 8);
    Put(file, kFileSize, file.size());
    Put(file, kPixelOffset, offset);
    Put(file, kInfoSize, kHeadersSize - kInfoSize);
    Put(file, kWidth, image.width);
    Put(file, kHeight, image.height);
    Put(file, kPlanes, 1);
    Put(file, kDepth, 8 * channels);
    for (const size_t field : {kDotsPerMetreX, kDotsPerMetreY})
        Put(file, field, std::lround(image.dpi / kMetresPerInch));
    // Equal blue, green and red for each index, so that DecodeBmp finds the palette grey and
    // returns one channel.
    for (size_t i = 0; i < colours; ++i)
        Put(file, kHeadersSize + 4 * i, i * 0x010101);
    const uint8_t* pixel = image.pixels.data();
    // The height was written as positive, so the image's first row goes to the end of the file.
    // Padding bytes keep their zeros.
    for (int y = image.height - 1; y >= 0; --y) {
        uint8_t* out = file.data() + offset + stride * y;
        for (int x = 0; x < image.width; ++x, pixel += channels)
            out = std::reverse_copy(pixel, pixel + channels, out);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // Flushing here brings out a write error that would otherwise only occur in the destructor,
    // unnoticed.
    return out.flush().good();
}

} // namespace dov::sim
