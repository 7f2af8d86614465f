#include "documents/barcode.h"

#include "base/barcode_library.h"
#include "base/byte_buffer.h"
#include "base/image_library.h"
#include "base/values.h"
#include "documents/frame_reading.h"
#include "dov_usb.h"
#include "raw_image.h"
#include "srbarcode.h"

#include <algorithm>
#include <array>

namespace dov::usb {
namespace {

#pragma pack(push, 2)
struct BmpHeaders {
    raw::Magic magic;
    uint32_t fileSize;
    uint32_t reserved;
    uint32_t pixelOffset;
    uint32_t infoSize;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bits;
};
#pragma pack(pop)

PublicCode CheckArguments(const void* image, uint32_t type, const char* text,
                          const uint32_t* size) {
    DOV_TRY(RequirePointers(1, image));
    if (!IsOneOf<uint32_t>(
            type, {SRB_TYPE_ANY, SRB_TYPE_EAN8, SRB_TYPE_2OF5_INTERLEAVED, SRB_TYPE_CODE128}))
        return BadArgument(3);
    return RequirePointers(4, text, size);
}

// dov_glib is not told the size of the buffer that it fills, and goes by the image's header. So
// the room does too.
uint64_t BitmapRoom(const void* image, uint32_t imageSize) {
    constexpr uint64_t kHeaderRoom = 2048;
    return std::max<uint64_t>(raw::MostDecodedBytes(image), imageSize) + kHeaderRoom;
}

// What a decoder that reads nothing makes of the request.
enum class NothingFound { Fails, Succeeds };

PublicCode DecodeRawBarcode(const void* image, uint32_t imageSize, uint32_t type, char* text,
                            uint32_t* size, NothingFound nothing) {
    DOV_TRY(CheckArguments(image, type, text, size));
    std::fill_n(text, *size, '\0');
    if (!Ext_ImageLib())
        return DOV_ST_GLIB_MISSING;

    const uint64_t room = BitmapRoom(image, imageSize);
    ByteBuffer bitmap;
    if (room > INT32_MAX || !bitmap.allocate(static_cast<size_t>(room)) ||
        Failed(Ext_ConvertImage(0, image, DOV_FMT_BMP, bitmap.bytes().data(), nullptr, 1)))
        return DOV_ST_GLIB_FAILED;
    const auto headers = raw::ReadHeader<BmpHeaders>(bitmap.bytes().data());
    if (headers.bits != 8)
        return DOV_ST_DI_BARCODE;

    // Into a buffer of our own: the decoder could not say that the caller's is too small.
    DOV_TRY(Ext_BindBarcodeLib());
    std::array<char, DOV_CODELINE_SIZE> found{};
    const int32_t length = Ext_DecodeBarcode(type, bitmap.bytes().data() + headers.pixelOffset,
                                             headers.width, headers.height, found);
    if (length <= 0 && nothing == NothingFound::Succeeds) {
        *size = 0;
        return DOV_ST_OK;
    }
    if (length <= 0 || static_cast<size_t>(length) > found.size())
        return DOV_ST_DI_BARCODE;
    DOV_TRY(GiveText({found.data(), static_cast<size_t>(length)}, text, *size));
    *size = static_cast<uint32_t>(length);
    return DOV_ST_OK;
}

} // namespace

PublicCode Doc_GetBarcodeV3(DOV_DEVICE& device, const void* image, uint32_t imageSize,
                            uint32_t type, char* text, uint32_t* size) {
    if (!device.config.hostImageProcessing)
        return Img_DecodeBarcodeExt(device, image, imageSize, type, text, size);
    DOV_TRY(CheckArguments(image, type, text, size));
    return Di_DecodeBarcode(device, image, type, text, *size);
}

PublicCode Img_DecodeBarcodeExt(DOV_DEVICE&, const void* image, uint32_t imageSize, uint32_t type,
                                char* text, uint32_t* size) {
    return DecodeRawBarcode(image, imageSize, type, text, size, NothingFound::Fails);
}

PublicCode Dev_GetBarcodeV2(DOV_DEVICE&, const void* image, uint32_t imageSize, uint32_t type,
                            char* text, uint32_t* size) {
    return DecodeRawBarcode(image, imageSize, type, text, size, NothingFound::Succeeds);
}

} // namespace dov::usb
