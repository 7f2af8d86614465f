/*
 * Reads uncompressed BMP files of 1, 8 or 24 bits and writes images as BMP to a file, to memory or
 * as a device-independent bitmap in two parts. All three outputs share the Emit functions, which
 * hand the bytes in file order to a sink; the sinks differ only in where they put them. Files keep
 * rows bottom-up with blue first, images the other way round in both respects, so reading and
 * writing each reverse the rows and swap the colours.
 */
#include "dov_glib.h"
#include "files/formats.h"
#include "image/failure.h"
#include "image/operations.h"
#include "raw_image.h"

#include <algorithm>
#include <cstring>

namespace dov::glib {
namespace {

using FileHeader = raw::BmpFileHeader;

struct InfoHeader {
    uint32_t size = sizeof(InfoHeader); // later versions of the header add fields at its end
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    // The file has one 16-bit depth field here, low byte first; it is split so that the depth is
    // read from the low byte.
    uint8_t bits = 0;
    uint8_t bitsHighByte = 0; // not read
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t pixelsPerMetreX = 0;
    int32_t pixelsPerMetreY = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};
// The structs are copied to and from files as raw bytes, so padding would move every field after
// it.
static_assert(sizeof(FileHeader) == 14 && sizeof(InfoHeader) == 40 && sizeof(Palette) == 1024);

// A palette that ends early, where the pixels begin, goes on in black.
void ReadPalette(InputFile& file, uint64_t offset, uint64_t end, Image& image) {
    const size_t entries = size_t{1} << image.bits();
    Palette& palette = image.traits.palette;
    palette = {};
    // Reads no further than the pixels: if 200 bytes lie between the headers and the pixels, an
    // 8-bit image gets 50 entries and the other 206 stay black.
    file.read(offset, palette.data(),
              std::min<uint64_t>(entries * sizeof(PaletteEntry), end - offset));
    // In an 8-bit grey ramp, blue, green and red all equal the index, so entry 100 gives 100 + 100
    // - 100 = 100. One entry that gives another value marks the image as colour.
    for (size_t i = 0; i < entries; ++i)
        if (palette[i].blue + palette[i].green - palette[i].red != static_cast<int>(i))
            image.traits.color = true;
}

// A 1-bit image gets all 256 palette entries too.
size_t PaletteBytes(const Image& image) {
    return image.bits() == 24 ? 0 : sizeof(Palette);
}

// A sink is called with (const void* bytes, size_t count) for each piece in turn.
template <class Sink>
void EmitInfo(const Image& image, const Sink& sink) {
    const InfoHeader info{.width = image.width(),
                          .height = image.height(),
                          .bits = static_cast<uint8_t>(image.bits()),
                          .imageSize = static_cast<uint32_t>(image.size()),
                          .pixelsPerMetreX = image.traits.x.pixelsPerMetre,
                          .pixelsPerMetreY = image.traits.y.pixelsPerMetre};
    sink(&info, sizeof info);
    sink(image.traits.palette.data(), PaletteBytes(image));
}

template <class Sink>
void EmitRows(const Image& image, const Sink& sink) {
    const auto stride = static_cast<size_t>(image.stride());
    // Has a size for 24-bit images alone, and being empty tells the loop to pass rows on
    // unchanged. The swap goes into this buffer because the image is const.
    std::vector<uint8_t> blueFirst(image.bits() == 24 ? stride : 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const uint8_t* row = image.rows()[y];
        if (!blueFirst.empty()) {
            SwapRedBlue(row, image.width(), blueFirst.data());
            row = blueFirst.data();
        }
        sink(row, stride);
    }
}

template <class Sink>
void EmitFile(const Image& image, const Sink& sink) {
    // Comes to 14 + 40 + 1024 = 1078 for 1 and 8 bits, and to 54 for 24 bits.
    const auto dataOffset =
        static_cast<uint32_t>(sizeof(FileHeader) + sizeof(InfoHeader) + PaletteBytes(image));
    const FileHeader header{.fileSize = dataOffset + static_cast<uint32_t>(image.size()),
                            .pixelOffset = dataOffset};
    sink(&header, sizeof header);
    EmitInfo(image, sink);
    EmitRows(image, sink);
}

// The sink keeps a reference, so the vector must outlive it.
auto AppendTo(std::vector<uint8_t>& bytes) {
    return [&bytes](const void* data, size_t count) {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + count);
    };
}

} // namespace

Image ReadBmp(InputFile& file) {
    const uint64_t dataOffset = file.read<FileHeader>(0).pixelOffset;
    const auto info = file.read<InfoHeader>(sizeof(FileHeader));
    // A longer header is accepted and its extra fields are skipped. A negative height, which marks
    // a top-down file, is refused.
    Require(info.size >= sizeof info && info.compression == 0 && info.width > 0 &&
                info.height > 0 && (info.bits == 1 || info.bits == 8 || info.bits == 24),
            GRLIB_ERR_BAD_FORMAT);
    const uint64_t paletteOffset = uint64_t{sizeof(FileHeader)} + info.size;
    Require(paletteOffset <= dataOffset, GRLIB_ERR_BAD_FORMAT);
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 gives 16 bytes.
    const int64_t stride = (int64_t{info.width} * info.bits + 31) / 32 * 4;
    const auto rowBytes = static_cast<uint64_t>(stride);
    file.expect(dataOffset, rowBytes * static_cast<uint64_t>(info.height)); // below 2^33 * 2^31

    Image image(info.width, info.height, info.bits, stride);
    image.traits.color = info.bits == 24;
    if (info.bits != 24)
        ReadPalette(file, paletteOffset, dataOffset, image);
    // Has to follow ReadPalette, which may have turned a palette image into a colour one.
    image.traits.type = image.traits.color ? GRLIB_TYPE_BMP_COLOR : GRLIB_TYPE_BMP;
    image.traits.x = Resolution::FromPixelsPerMetre(info.pixelsPerMetreX);
    image.traits.y = Resolution::FromPixelsPerMetre(info.pixelsPerMetreY);

    // Row 0 of this view is the image's bottom row, where the first row in the file belongs.
    const TargetRows rows = image.rows().upsideDown(info.height);
    for (int y = 0; y < info.height; ++y) {
        file.read(dataOffset + rowBytes * static_cast<uint64_t>(y), rows[y], rowBytes);
        if (info.bits == 24)
            SwapRedBlue(rows[y], info.width, rows[y]);
    }
    return image;
}

void WriteBmp(const Image& image, const char* path) {
    OutputFile file(path, GRLIB_ERR_OPEN);
    EmitFile(image, [&](const void* data, size_t count) { file.write(data, count); });
    file.close();
}

// The memory must have room for the headers, the palette and all rows, because nothing here knows
// its size.
void WriteBmpToMemory(const Image& image, void* memory) {
    auto* next = static_cast<uint8_t*>(memory);
    EmitFile(image, [&](const void* data, size_t count) {
        std::memcpy(next, data, count);
        next += count;
    });
}

Dib MakeDib(const Image& image) {
    Dib dib;
    dib.rows.reserve(image.size());
    EmitInfo(image, AppendTo(dib.info));
    EmitRows(image, AppendTo(dib.rows));
    return dib;
}

} // namespace dov::glib
