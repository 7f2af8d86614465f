/*
 * Converts a delivered image to a BMP file held in one buffer and gives views into it. Convert has
 * BitmapCapacity check the delivered header and work out the room needed, then lets
 * DOV_ConvertImage fill the buffer, and finally checks the result. The accessors read the headers
 * in that buffer, so they depend on a successful Convert, and their pointers last as long as the
 * Bitmap's bytes.
 */
#include "document/bitmap.h"

#include "base/error.h"
#include "dov_usb.h"
#include "raw_image.h"
#include "reader/hardware.h"

namespace dov::qo {
namespace {

#pragma pack(push, 2)
// Packing to 2 puts this header at offset 14, right after the file header; with 4-byte alignment
// it would start at 16.
struct InfoHeader {
    uint32_t size;
    int32_t width, height;
    uint16_t planes, bitsPerPixel;
    uint32_t compression, imageSize, xPixelsPerMetre, yPixelsPerMetre, coloursUsed,
        coloursImportant;
};

struct BmpHeaders {
    raw::BmpFileHeader file;
    InfoHeader info;
};
#pragma pack(pop)
static_assert(sizeof(BmpHeaders) == 54);

constexpr uint64_t kGreyTableSize = 256 * 4;
constexpr uint8_t kToMemory = 1;

uint64_t RoundUpToFour(uint64_t count) {
    return (count + 3) / 4 * 4;
}

bool IsGreyOrColour(raw::QoType type) {
    using enum raw::QoType;
    return type == Grey || type == SecondGrey || type == Color || type == ColorSwapped;
}

// DOV_ConvertImage is told the size of neither buffer: it believes the header. So the header must
// describe no more than was delivered, and the bitmap must have room for the image whichever way
// up.
size_t BitmapCapacity(std::span<const uint8_t> data) {
    Require(data.size() >= sizeof(BmpHeaders), QD_ERR__SW_BUG__INVALID_VALUE);
    if (raw::StartsWith(data.data(), raw::kBmpMagic)) {
        const uint32_t size = raw::ReadHeader<BmpHeaders>(data.data()).file.fileSize;
        Require(size >= sizeof(BmpHeaders) && size <= data.size(), QD_ERR__SW_BUG__INVALID_VALUE);
        return size;
    }
    const auto header = raw::ReadHeader<raw::DOV_QO_HEADER>(data.data());
    // The order matters: the type is tested before planes() is used, and pixelOffset before it is
    // subtracted, since the unsigned difference could otherwise wrap. Dividing the room by
    // planes() saves a further multiplication that could overflow.
    Require(header.magic == raw::kQoMagic && IsGreyOrColour(header.type) &&
                header.pixelOffset <= data.size() &&
                uint64_t{header.scanLines} * header.samples <=
                    (data.size() - header.pixelOffset) / header.planes(),
            QD_ERR__SW_BUG__INVALID_VALUE);
    // Rounding both sides to four covers the row padding whichever side becomes the row. A grey
    // image of 5 by 6 gets 54 + 1024 + 8 * 8 = 1142 bytes.
    const uint64_t pixels = RoundUpToFour(header.scanLines) * RoundUpToFour(header.samples);
    const uint64_t colourTable = header.planes() == 1 ? kGreyTableSize : 0;
    return static_cast<size_t>(sizeof(BmpHeaders) + colourTable + pixels * header.planes());
}

uint32_t DotsPerInch(uint32_t pixelsPerMetre) {
    // 10000 pixels per metre are 254 per inch. The product is taken in 64 bits because it can pass
    // 32.
    return static_cast<uint32_t>(uint64_t{pixelsPerMetre} * 254 / 10000);
}

} // namespace

Bitmap Bitmap::Convert(std::span<const uint8_t> raw) {
    const size_t capacity = BitmapCapacity(raw);
    Bitmap bitmap;
    bitmap.bytes_ = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    CheckDevice(DOV_ConvertImage(kAnyDevice, raw.data(), DOV_FMT_BMP, bitmap.bytes_.get(), nullptr,
                                 kToMemory),
                QD_ERR__MACHINE_FAILURE__IMAGE_PROCESS_ERROR);
    const uint32_t bits = bitmap.geometry().bitsPerPixel;
    // The size in the new header must lie within the buffer, because file() builds its view from
    // it.
    Require(bitmap.file().size() <= capacity && (bits == 1 || bits == 8 || bits == 24),
            QD_ERR__SW_BUG__INVALID_VALUE);
    return bitmap;
}

std::string_view Bitmap::file() const {
    return {reinterpret_cast<const char*>(bytes_.get()),
            raw::ReadHeader<BmpHeaders>(bytes_.get()).file.fileSize};
}

const void* Bitmap::header() const {
    return bytes_.get() + offsetof(BmpHeaders, info);
}

const uint8_t* Bitmap::pixels() const {
    return bytes_.get() + raw::ReadHeader<BmpHeaders>(bytes_.get()).file.pixelOffset;
}

ImageGeometry Bitmap::geometry() const {
    const auto info = raw::ReadHeader<InfoHeader>(header());
    return {.width = info.width,
            .height = info.height,
            .bitsPerPixel = info.bitsPerPixel,
            .xResolution = DotsPerInch(info.xPixelsPerMetre),
            .yResolution = DotsPerInch(info.yPixelsPerMetre)};
}

// Gives the field as stored: a zero is not replaced by the size of a full table.
uint32_t ColoursUsed(const void* header) {
    return raw::ReadHeader<InfoHeader>(header).coloursUsed;
}

} // namespace dov::qo
