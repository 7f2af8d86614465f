/*
 * Hands an image to the application as one memory block, as strips of rows or as a file.
 * Image::Save encodes the block and the file, while MemXfer copies pixels through CopyRows, which
 * converts row and colour order. No position is kept between strips: each call starts at the
 * firstRow it is given.
 */
#include "scanner/transfers.h"

#include <algorithm>
#include <cstring>

#include "base/global_block.h"

namespace dov::ds {
namespace {

// The bitmap's rows run upwards and hold blue, green, red; TWAIN's run downwards and hold red,
// green, blue.
void CopyRows(const DI_IMAGE_INFO& bitmap, const TW_IMAGEINFO& info, size_t firstRow, size_t rows,
              char* to) {
    if (bitmap.pixels == nullptr)
        throw CExceptionGeneric(EXGEN_DOVIMGERR, Module::Scanner);
    const size_t colourBytes = 3 * static_cast<size_t>(info.ImageWidth);
    for (size_t row = firstRow; row < firstRow + rows; ++row, to += bitmap.bytesPerRow) {
        // In an image of 100 rows, TWAIN's row 0 is the bitmap's row 99, and row 99 is its row 0.
        const uint8_t* const from =
            bitmap.pixels + (info.ImageLength - 1 - row) * bitmap.bytesPerRow;
        if (info.PixelType == TWPT_RGB) {
            for (size_t at = 0; at < colourBytes; at += 3)
                std::reverse_copy(from + at, from + at + 3, to + at);
        } else {
            std::memcpy(to, from, bitmap.bytesPerRow);
        }
    }
}

} // namespace

TW_HANDLE NativeXfer(const Image& image) {
    const uint32_t size = image.GetInfo(DI_ITEM_LAYOUT).packedSize;
    GlobalBlock block(size, Module::Scanner);
    image.Save({.format = DI_FORMAT_BMP,
                .destination = DI_TO_MEMORY,
                .buffer = block.data(),
                .size = size,
                .bitmapOnly = 1});
    // Reached only after Save has succeeded, so a failure hands out no half-written block.
    return block.HandOver();
}

void MemXfer(const Image& image, const TW_IMAGEINFO& info, TW_UINT32 firstRow,
             TW_IMAGEMEMXFER& strip) {
    const DI_IMAGE_INFO bitmap = image.GetInfo(DI_ITEM_LAYOUT);
    if (bitmap.bytesPerRow == 0)
        throw CExceptionGeneric(EXGEN_DOVIMGERR, Module::Scanner);

    const bool isPointer = (strip.Memory.Flags & TWMF_POINTER) != 0;
    const bool isHandle = !isPointer && (strip.Memory.Flags & TWMF_HANDLE) != 0;
    // Must live until CopyRows is done, since buffer may point into it. If both flags are set, the
    // pointer wins.
    const GlobalView locked(isHandle ? strip.Memory.TheMem : nullptr);
    char* const buffer = isPointer ? static_cast<char*>(strip.Memory.TheMem) : locked.data();
    if (buffer == nullptr)
        throw CExceptionGeneric(EXGEN_BADVALUE, Module::Scanner);

    // Rounds down to whole rows: 65536 bytes at 1000 a row hold 65. The subtraction is unsigned,
    // so firstRow must not exceed ImageLength.
    const TW_UINT32 rows =
        std::min<TW_UINT32>(strip.Memory.Length / bitmap.bytesPerRow, info.ImageLength - firstRow);
    CopyRows(bitmap, info, firstRow, rows, buffer);
    strip.Compression = info.Compression;
    strip.BytesPerRow = bitmap.bytesPerRow;
    strip.Columns = info.ImageWidth;
    strip.Rows = rows;
    strip.XOffset = 0;
    strip.YOffset = firstRow;
    strip.BytesWritten = rows * bitmap.bytesPerRow;
}

void FileXfer(const Image& image, const std::string& fileName, const CDevCaps& caps) {
    const auto save = [&](uint32_t format, uint32_t option) {
        image.Save({.format = format,
                    .option = option,
                    .destination = DI_TO_FILE,
                    .path = fileName.c_str()});
    };
    switch (caps.Current(ICAP_IMAGEFILEFORMAT).integer()) {
    case TWFF_TIFF: return save(DI_FORMAT_TIFF, DI_TIFF_GROUP4);
    case TWFF_BMP: return save(DI_FORMAT_BMP, 0);
    case TWFF_JFIF: return save(DI_FORMAT_JPEG, JpegQuality(caps));
    default: throw CExceptionGeneric(EXGEN_BADOPERATION, Module::Scanner);
    }
}

// TWAIN's named levels are negative and cannot be mistaken for a percentage. Plain numbers pass
// through unchanged, so a level stored back as 90 still gives 90.
int JpegQuality(const CDevCaps& caps) {
    const auto quality = static_cast<int>(caps.Current(ICAP_JPEGQUALITY).integer());
    switch (quality) {
    case TWJQ_LOW: return 30;
    case TWJQ_MEDIUM: return 60;
    case TWJQ_HIGH: return 90;
    default: return quality;
    }
}

} // namespace dov::ds
