#include "helpers.h"

#include <random>

namespace dov::glib::reference {

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << " x " << picture.height << " x " << picture.bits << ' '
         << testing::PrintToString(picture.pixels);
}

} // namespace dov::glib::reference

namespace dov::glib::tests {
namespace {

int RowBytes(const Picture& picture) {
    return (picture.width * picture.bits + 7) / 8;
}

// Where a BMP keeps byte i of row y, counted from its pixel data.
size_t BmpIndex(const Picture& picture, int y, int i) {
    const int stride = (RowBytes(picture) + 3) / 4 * 4;
    return (picture.height - 1 - y) * stride + (picture.bits == 24 ? i + 2 - 2 * (i % 3) : i);
}

} // namespace

Handle::Handle(const Bytes& file) : Handle() {
    EXPECT_EQ(load(file), 0);
}

int32_t Handle::load(const Bytes& file) const {
    WriteBytes("loaded", file);
    return GRLIB_LoadBitMap(handle_, "loaded");
}

bool Handle::hasImage() const {
    return GRLIB_GetDpiResolution(handle_, nullptr, nullptr) == 0;
}

std::pair<int, int> Handle::dpi() const {
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(GRLIB_GetDpiResolution(handle_, &x, &y), 0);
    return {x, y};
}

Bytes Handle::bmp() const {
    int32_t size = 0;
    EXPECT_EQ(GRLIB_GetBitMapDimension(handle_, nullptr, nullptr, nullptr, &size), 0);
    Bytes bytes(1078 + size);
    EXPECT_EQ(GRLIB_SaveBitMapToMem(handle_, bytes.data()), 0);
    bytes.resize(Get(bytes, 2, 4));
    return bytes;
}

Picture Handle::picture() const {
    return FromBmp(bmp());
}

Bytes ToBmp(const Picture& picture, int pixelsPerMetreX, int pixelsPerMetreY) {
    const uint32_t offset = picture.bits == 24 ? 54 : 1078;
    const uint32_t size = (RowBytes(picture) + 3) / 4 * 4 * picture.height;
    Bytes bmp(offset + size);
    Put(bmp, 0, 2, 'B' | 'M' << 8);
    Put(bmp, 2, 4, offset + size);
    Put(bmp, 10, 4, offset);
    Put(bmp, 14, 4, 40);
    Put(bmp, 18, 4, picture.width);
    Put(bmp, 22, 4, picture.height);
    Put(bmp, 26, 2, 1);
    Put(bmp, 28, 2, picture.bits);
    Put(bmp, 34, 4, size);
    Put(bmp, 38, 4, pixelsPerMetreX);
    Put(bmp, 42, 4, pixelsPerMetreY);
    if (picture.bits == 1)
        Put(bmp, 54, 4, 0xFFFFFFFF);
    for (int i = 0; picture.bits == 8 && i < 256; ++i)
        Put(bmp, 54 + 4 * i, 4, 0x010101 * i);
    for (int y = 0; y < picture.height; ++y)
        for (int i = 0; i < RowBytes(picture); ++i)
            bmp[offset + BmpIndex(picture, y, i)] = picture.pixels.at(y * RowBytes(picture) + i);
    return bmp;
}

Picture FromBmp(const Bytes& bmp) {
    Picture picture{static_cast<int>(Get(bmp, 18, 4)), static_cast<int>(Get(bmp, 22, 4)),
                    bmp.at(28)};
    const size_t offset = Get(bmp, 10, 4);
    for (int y = 0; y < picture.height; ++y)
        for (int i = 0; i < RowBytes(picture); ++i)
            picture.pixels.push_back(bmp.at(offset + BmpIndex(picture, y, i)));
    return picture;
}

Picture Noise(int width, int height, int bits) {
    std::mt19937 random(width * 1000 + height);
    Picture picture{width, height, bits};
    for (int i = 0; i < RowBytes(picture) * height; ++i)
        picture.pixels.push_back(static_cast<uint8_t>(random()));
    return picture;
}

Picture Aligned(const Picture& picture) {
    const int unit = picture.bits == 1 ? 32 : 4;
    Picture cut{picture.width / unit * unit, picture.height, picture.bits};
    for (int y = 0; y < picture.height; ++y) {
        const auto row = picture.pixels.begin() + y * RowBytes(picture);
        cut.pixels.insert(cut.pixels.end(), row, row + RowBytes(cut));
    }
    return cut;
}

Bytes ConvertToBmp(const Bytes& raw) {
    Bytes bmp(1078 + 6 * raw.size()); // a 4-bit sample can become a colour pixel
    EXPECT_EQ(DOV_ConvertImage(0, raw.data(), GRLIB_FILE_BMP, bmp.data(), nullptr, 1), 0);
    bmp.resize(Get(bmp, 2, 4));
    return bmp;
}

int32_t ConvertToFile(const Bytes& raw, uint8_t type, const char* path) {
    return DOV_ConvertImage(0, raw.data(), type, nullptr, path, 0);
}

int32_t TypeOf(const char* path) {
    const int32_t loaded = VBGL_LoadBitMap(path);
    const int32_t type = VBGL_GetBitMapType();
    VBGL_DestroyBitMap();
    return loaded == 0 ? type : loaded;
}

int32_t TypeOf(const Bytes& file) {
    WriteBytes("typed", file);
    return TypeOf("typed");
}

Bytes Patched(Bytes bytes, size_t offset, int size, uint32_t value) {
    Put(bytes, offset, size, value);
    return bytes;
}

} // namespace dov::glib::tests
