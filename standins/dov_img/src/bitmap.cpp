/*
 * Holds a bitmap as one packed block, made of the info header, the colour table and the pixel
 * rows, and converts it from and to BMP files. The constructor lays out a blank block with a grey
 * table. FromBmpFile checks a file's headers, then copies its rows into such a block, so that
 * whatever table or row order the file had, the result is bottom-up and either grey or 24-bit.
 * toBmpFile merely puts a file header in front of the block.
 */
#include "bitmap.h"

#include "failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace dov::img {
namespace {

constexpr double kMaxSide = 32'000;
// Needed beside the limit on each side, since two sides of 32,000 would make over a thousand
// million pixels. At 24 bits this many take about 300 MB, which still fits the 32-bit size fields.
constexpr double kMaxPixels = 100e6;
constexpr double kMaxDpi = 50'000;
constexpr double kUnstatedDpi = 200;
constexpr double kMetresPerInch = 0.0254;
constexpr uint16_t kBmpMagic = 'B' | 'M' << 8;

#pragma pack(push, 2)
// Packed to two bytes so that fileSize sits at offset 2 and the record takes 14 bytes, as in the
// file; default alignment would make it 16.
struct FileHeader {
    uint16_t magic;
    uint32_t fileSize;
    uint32_t reserved;
    uint32_t pixelOffset;
};
#pragma pack(pop)

struct InfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height; // negative: the top row comes first
    uint16_t planes;
    uint16_t bits;
    uint32_t compression;
    uint32_t pixelBytes;
    int32_t xPerMetre;
    int32_t yPerMetre;
    uint32_t coloursUsed;
    uint32_t coloursImportant;
};

// The members stand in the file's byte order, which lets CopyRow copy a 24-bit pixel straight from
// blue onwards.
struct Colour {
    uint8_t blue, green, red, unused;

    bool isGrey() const { return blue == green && green == red; }
};
using ColourTable = std::array<Colour, 256>;

// Copies instead of casting the pointer, because a record in a file need not be aligned: the info
// header begins at byte 14.
template <typename Record>
Record ReadRecord(const uint8_t* bytes) {
    Record record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

bool IsDepth(int bits) {
    return bits == 1 || bits == 8 || bits == 24;
}

uint32_t ColourCount(int bits) {
    return bits == 24 ? 0 : 1U << bits;
}

// Rows are padded to whole groups of four bytes: three pixels of 24 bits are 72 bits, which round
// up to 96, or 12 bytes.
size_t RowBytes(int width, int bits) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4;
}

int32_t PerMetre(double dpi) {
    return static_cast<int32_t>(std::lround(dpi / kMetresPerInch));
}

// Pixels per metre cannot state a whole resolution exactly: 7874 stands for 200 dpi, not 199.9996.
double DpiOf(int32_t perMetre) {
    if (perMetre <= 0)
        return kUnstatedDpi;
    const double dpi = perMetre * kMetresPerInch;
    const double whole = std::round(dpi);
    // One pixel per metre is 0.0254 dpi, so a value that close to a whole number is taken as that
    // number. A tiny value must not round to 0, which the constructor refuses.
    return whole > 0 && std::abs(dpi - whole) <= kMetresPerInch ? whole : dpi;
}

ColourTable ReadColourTable(const uint8_t* file, const FileHeader& head, const InfoHeader& info) {
    // The table follows the header's stated size, which may be larger than the part read here.
    const uint64_t start = uint64_t{sizeof head} + info.size;
    const uint32_t most = ColourCount(info.bits);
    const uint32_t count = info.coloursUsed == 0 ? most : std::min(info.coloursUsed, most);
    // Together with the caller's check that the pixels end within the file, this keeps the table
    // inside it too. Entries that the file leaves out stay black.
    Require(start + count * sizeof(Colour) <= head.pixelOffset, DI_ERR_BITMAP);
    ColourTable table{};
    std::memcpy(table.data(), file + start, count * sizeof(Colour));
    return table;
}

void CopyRow(std::span<const uint8_t> from, int fromBits, const ColourTable& table, Bitmap& to,
             int y) {
    uint8_t* out = to.row(y);
    // Leaves out the padding, which would otherwise be written as pixels past the row's width.
    const auto indices = from.first(std::min(from.size(), static_cast<size_t>(to.width())));
    if (fromBits == 8 && to.bits() == 8) {
        // Any of the three colours would do, as a file gets an 8-bit bitmap only if its whole
        // table is grey.
        std::transform(indices.begin(), indices.end(), out,
                       [&](uint8_t i) { return table[i].green; });
    } else if (fromBits == 8) {
        for (const uint8_t i : indices)
            out = std::copy_n(&table[i].blue, 3, out);
    } else if (fromBits == 1 && table[0].green > table[1].green) {
        // The constructor's table has 0 as black and 1 as white, so a file with the brighter
        // colour first needs its bits flipped.
        std::transform(from.begin(), from.end(), out,
                       [](uint8_t b) { return static_cast<uint8_t>(~b); });
    } else {
        std::copy(from.begin(), from.end(), out);
    }
}

} // namespace

// Takes doubles so that neither the product nor the magnitude of the lowest 32-bit height can
// overflow.
void Bitmap::CheckSize(double width, double height) {
    Require(width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide &&
            width * height <= kMaxPixels);
}

Bitmap::Bitmap(int width, int height, int bits, Resolution dpi)
    : width_(width), height_(height), bits_(bits), dpi_(dpi) {
    CheckSize(width, height);
    Require(IsDepth(bits) && dpi.x > 0 && dpi.x <= kMaxDpi && dpi.y > 0 && dpi.y <= kMaxDpi);

    const size_t pixelBytes = bytesPerRow() * static_cast<size_t>(height);
    const uint32_t colours = ColourCount(bits);
    // The new bytes are zero, so the bitmap starts out black.
    packed_.resize(pixelOffset() + pixelBytes);
    const InfoHeader info{.size = sizeof(InfoHeader),
                          .width = width,
                          .height = height,
                          .planes = 1,
                          .bits = static_cast<uint16_t>(bits),
                          .compression = 0,
                          .pixelBytes = static_cast<uint32_t>(pixelBytes),
                          .xPerMetre = PerMetre(dpi.x),
                          .yPerMetre = PerMetre(dpi.y),
                          .coloursUsed = colours,
                          .coloursImportant = 0};
    std::memcpy(header(), &info, sizeof info);
    // An even ramp from black to white: 0 and 255 for 1 bit, i itself for 8 bits. With 24 bits
    // there are no entries, so the division is not reached.
    for (uint32_t i = 0; i < colours; ++i)
        std::fill_n(colourTable() + i * sizeof(Colour), 3,
                    static_cast<uint8_t>(i * 255 / (colours - 1)));
}

Bitmap Bitmap::FromBmpFile(const void* file) {
    const auto* bytes = static_cast<const uint8_t*>(file);
    Require(bytes[0] == 'B' && bytes[1] == 'M', DI_ERR_BITMAP);
    const auto head = ReadRecord<FileHeader>(bytes);
    // Must come before the info header is read, as it shows that the file claims to be long enough
    // for it.
    Require(head.fileSize >= sizeof(FileHeader) + sizeof(InfoHeader), DI_ERR_BITMAP);
    const auto info = ReadRecord<InfoHeader>(bytes + sizeof head);
    Require(info.size >= sizeof info && info.compression == 0 && IsDepth(info.bits), DI_ERR_BITMAP);
    // Has to precede the integer std::abs below, which has no result for the lowest 32-bit value.
    CheckSize(info.width, std::abs(static_cast<double>(info.height)));

    // The file's own size is the only bound that the caller gives.
    const int height = std::abs(info.height);
    const size_t rowBytes = RowBytes(info.width, info.bits);
    Require(uint64_t{head.pixelOffset} + rowBytes * static_cast<size_t>(height) <= head.fileSize,
            DI_ERR_BITMAP);

    const ColourTable table = ReadColourTable(bytes, head, info);
    // An 8-bit file with even one colour that is not grey is widened to 24 bits, since the
    // bitmap's own table can only hold greys.
    const bool tinted = info.bits == 8 && !std::all_of(table.begin(), table.end(),
                                                       [](Colour c) { return c.isGrey(); });
    Bitmap bitmap(info.width, height, tinted ? 24 : info.bits,
                  {DpiOf(info.xPerMetre), DpiOf(info.yPerMetre)});
    const uint8_t* row = bytes + head.pixelOffset;
    // A positive height means that the bottom row comes first: of three rows, the first in the
    // file is y = 2.
    for (int i = 0; i < height; ++i, row += rowBytes)
        CopyRow({row, rowBytes}, info.bits, table, bitmap, info.height < 0 ? i : height - 1 - i);
    return bitmap;
}

std::vector<uint8_t> Bitmap::toBmpFile() const {
    std::vector<uint8_t> file(sizeof(FileHeader) + packed_.size());
    const FileHeader head{.magic = kBmpMagic,
                          .fileSize = static_cast<uint32_t>(file.size()),
                          .reserved = 0,
                          .pixelOffset = static_cast<uint32_t>(sizeof(FileHeader) + pixelOffset())};
    std::memcpy(file.data(), &head, sizeof head);
    std::copy(packed_.begin(), packed_.end(), file.begin() + sizeof head);
    return file;
}

size_t Bitmap::bytesPerRow() const {
    return RowBytes(width_, bits_);
}

uint8_t* Bitmap::colourTable() {
    return bits_ == 24 ? nullptr : packed_.data() + sizeof(InfoHeader);
}

// Counted from the start of the block, not of the file: 48 for 1 bit, 1064 for 8 bits and 40 for
// 24.
size_t Bitmap::pixelOffset() const {
    return sizeof(InfoHeader) + ColourCount(bits_) * sizeof(Colour);
}

// Here y counts from the top while rows are stored from the bottom, so y = 0 is the last row in
// memory.
size_t Bitmap::rowOffset(int y) const {
    return pixelOffset() + static_cast<size_t>(height_ - 1 - y) * bytesPerRow();
}

} // namespace dov::img
