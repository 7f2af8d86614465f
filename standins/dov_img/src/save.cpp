/*
 * Writes an image as BMP, JPEG or TIFF to a file or into the caller's buffer. Save first has
 * Encode build the complete output in memory and then passes it to one of the two writers, so a
 * failed encoding neither creates a file nor touches the buffer. JPEG and TIFF go through a
 * Picture and Leptonica's memory writers, which share EncodeWith.
 */
#include "failure.h"
#include "image.h"
#include "pix.h"

#include <platform/paths.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace dov::img {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes EncodeWith(int (*write)(l_uint8**, size_t*, PIX*, int), int option, const Picture& picture,
                 Resolution dpi) {
    pixSetResolution(picture.get(), static_cast<int>(std::lround(dpi.x)),
                     static_cast<int>(std::lround(dpi.y)));
    l_uint8* data = nullptr;
    size_t size = 0;
    const bool failed = write(&data, &size, picture.get(), option) != 0;
    // Takes the buffer before the check below, so it is freed even when the writer fails after
    // allocating. The vector returned is a copy made before this goes.
    const std::unique_ptr<l_uint8, void (*)(void*)> owned(data, lept_free);
    Require(!failed && data != nullptr, DI_ERR_PROCESSING);
    return {data, data + size};
}

Bytes EncodeJpeg(const Bitmap& bitmap, uint32_t quality) {
    Require(quality <= 100);
    // Fixes the last argument at 0, not progressive, to fit the signature EncodeWith expects.
    const auto baseline = [](l_uint8** data, size_t* size, PIX* pix, int level) {
        return pixWriteMemJpeg(data, size, pix, level, 0);
    };
    // Leptonica would take 0 for its default, 75.
    return EncodeWith(baseline, std::max(static_cast<int>(quality), 1), Picture::Of(bitmap),
                      bitmap.dpi());
}

Bytes EncodeTiff(const Bitmap& bitmap, uint32_t code) {
    Require(code >= DI_TIFF_GROUP3 && code <= DI_TIFF_LOSSLESS);
    Picture picture = Picture::Of(bitmap);
    // The fax compressions need one bit per pixel. A bilevel bitmap was widened to 0 and 255 by
    // Picture::Of, so the threshold restores it without loss.
    if (code != DI_TIFF_LOSSLESS || bitmap.bits() == 1)
        picture = picture.darkerThan(kMidGrey);
    // In the order of the DI_TIFF codes, which index it counted from DI_TIFF_GROUP3.
    constexpr int kCompressions[] = {IFF_TIFF_G3, IFF_TIFF_G4, IFF_TIFF_LZW};
    return EncodeWith(pixWriteMemTiff, kCompressions[code - DI_TIFF_GROUP3], picture, bitmap.dpi());
}

Bytes Encode(const Bitmap& bitmap, const DI_SAVE_PARAMS& params) {
    switch (params.format) {
    case DI_FORMAT_BMP:
        return params.bitmapOnly != 0 ? Bytes(bitmap.packed().begin(), bitmap.packed().end())
                                      : bitmap.toBmpFile();
    case DI_FORMAT_JPEG: return EncodeJpeg(bitmap, params.option);
    case DI_FORMAT_TIFF: return EncodeTiff(bitmap, params.option);
    default: throw Failure{DI_ERR_ARGUMENT};
    }
}

void WriteToFile(const Bytes& bytes, const char* path) {
    std::ofstream file(platform::PathFromNarrow(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a write error may show only now. A failed open also leaves the stream in
    // a bad state and is caught by the same check.
    file.close();
    Require(file.good(), DI_ERR_FILE);
}

// The size field is the capacity on entry and the size needed on return. It is set before the
// check, so a caller with too small a buffer learns what to allocate; nothing is copied then.
void WriteToMemory(const Bytes& bytes, DI_SAVE_PARAMS& params) {
    const uint32_t capacity = params.size;
    params.size = static_cast<uint32_t>(bytes.size());
    Require(bytes.size() <= capacity, DI_ERR_BUFFER_TOO_SMALL);
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(params.buffer));
}

} // namespace

void Save(const Image& image, DI_SAVE_PARAMS& params) {
    if (params.destination == DI_TO_FILE) {
        Require(params.path != nullptr);
        WriteToFile(Encode(image.bitmap, params), params.path);
    } else {
        Require(params.destination == DI_TO_MEMORY && params.buffer != nullptr);
        WriteToMemory(Encode(image.bitmap, params), params);
    }
}

} // namespace dov::img
