#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dov::img {

struct Resolution {
    double x = 0;
    double y = 0;
};

// A packed device-independent bitmap, the form in which callers see an image: information header,
// colour table, rows from the bottom up. 1 and 8 bits are always black to white.
class Bitmap {
public:
    // A black image. Throws for a size, depth or resolution that the library does not take.
    Bitmap(int width, int height, int bits, Resolution dpi);

    // Copies a BMP file in memory: uncompressed, of 1, 8 or 24 bits.
    static Bitmap FromBmpFile(const void* file);
    std::vector<uint8_t> toBmpFile() const;

    // Throws unless an image of this size may be made.
    static void CheckSize(double width, double height);

    int width() const { return width_; }
    int height() const { return height_; }
    int bits() const { return bits_; }
    Resolution dpi() const { return dpi_; }
    size_t bytesPerRow() const;

    std::span<const uint8_t> packed() const { return packed_; }
    uint8_t* header() { return packed_.data(); }
    uint8_t* colourTable();
    uint8_t* pixels() { return packed_.data() + pixelOffset(); }

    // Row `y`, counted from the top.
    uint8_t* row(int y) { return packed_.data() + rowOffset(y); }
    const uint8_t* row(int y) const { return packed_.data() + rowOffset(y); }

private:
    size_t pixelOffset() const;
    size_t rowOffset(int y) const;

    int width_;
    int height_;
    int bits_;
    Resolution dpi_;
    std::vector<uint8_t> packed_;
};

} // namespace dov::img
