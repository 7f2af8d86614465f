/*
 * Turns a raw image in memory into a file, or into a BMP in the caller's memory, with no handle
 * involved. Input that starts with the BMP magic goes straight to the imported converter, without
 * a turn. Other input has its output arguments checked first, then is decoded and saved within one
 * turn, and a failure there comes back as one of two DOV_CONV codes.
 */
#include "exports/library.h"
#include "files/load_save.h"
#include "raw/decode.h"

using namespace dov::glib;

namespace {

constexpr std::chrono::seconds kConversionPatience{30};

GRLIB_FILE_TYPE PlainType(uint8_t fileType) {
    if (fileType == GRLIB_FILE_BMP_ALT)
        return GRLIB_FILE_BMP;
    return fileType == GRLIB_FILE_JPEG_ALT ? int{GRLIB_FILE_JPEG} : fileType;
}

int32_t CheckOutput(GRLIB_FILE_TYPE type, const void* memory, const char* path, uint8_t toMemory) {
    if (type < GRLIB_FILE_BMP || type > GRLIB_FILE_TIFF_G4)
        return DOV_CONV_ERR_BAD_TYPE;
    if (toMemory > 1)
        return DOV_CONV_ERR_BAD_FLAG;
    if (toMemory && !memory)
        return DOV_CONV_ERR_NO_BUFFER;
    // Memory output takes plain BMP and nothing else; file output takes the whole range of types
    // but needs a path.
    if (toMemory ? type != GRLIB_FILE_BMP : !path)
        return DOV_CONV_ERR_NO_FILE;
    return GRLIB_OK;
}

Image DecodeBuffer(const void* image) {
    if (dov::raw::StartsWith(image, dov::raw::kQoMagic))
        return DecodeQo(RawBytes(image));
    if (dov::raw::StartsWith(image, dov::raw::kQcMagic))
        return DecodeQc(RawBytes(image));
    return DecodeQr(RawBytes(image), TheLibrary().defaultMatrix.get());
}

} // namespace

int32_t GRLIB_CALL DOV_ConvertImage(uint32_t device, const void* image, uint8_t fileType,
                                    void* memory, const char* path, uint8_t toMemory) {
    if (!image)
        return DOV_CONV_ERR_NULL_INPUT;
    if (dov::raw::StartsWith(image, dov::raw::kBmpMagic)) {
        // Read once into a local, so that the null test and the call use the same pointer even if
        // another thread imports a new converter in between.
        const GRLIB_CONVERT_IMAGE_FUNC converter = TheLibrary().bitmapConverter;
        return converter ? converter(device, image, fileType, memory, path, toMemory)
                         : GRLIB_ERR_BAD_HANDLE;
    }
    const GRLIB_FILE_TYPE type = PlainType(fileType);
    if (const int32_t refusal = CheckOutput(type, memory, path, toMemory))
        return refusal;

    const auto convert = [&](HandleTable&) {
        Image decoded = DecodeBuffer(image);
        if (toMemory)
            SaveImageToMemory(decoded, memory);
        else
            SaveImageFile(decoded, type, path, TheLibrary().params.get().jpegQuality);
    };
    const int32_t result = InTurn(convert, kConversionPatience);
    if (result == GRLIB_OK)
        return GRLIB_OK;
    return result == GRLIB_ERR_WRITE ? DOV_CONV_ERR_WRITE : DOV_CONV_ERR_FAILED;
}
