/*
 * Chooses a codec by a file's first bytes when loading and by the caller's type when saving. Both
 * ways align the width and refuse an image that is left empty, as the writers require.
 */
#include "files/load_save.h"

#include "image/operations.h"
#include "raw/decode.h"

#include <string_view>

namespace dov::glib {
namespace {

using namespace std::string_view_literals;

Image ReadAnyFormat(InputFile& file, const GRLIB_COLOR_COEFF& matrix) {
    constexpr size_t kJfifNameOffset = 6;

    // A file of fewer than 24 bytes fails here with GRLIB_ERR_READ, whatever its format.
    const auto start = file.read<std::array<char, 24>>(0);
    const std::string_view text(start.data(), start.size());
    if (text.starts_with("BM"))
        return ReadBmp(file);
    if (raw::StartsWith(start.data(), raw::kQrMagic))
        return DecodeQr(RawBytes(file.readStart(file.size())), matrix);
    if (raw::StartsWith(start.data(), raw::kQoMagic))
        return DecodeQo(RawBytes(file.readStart(file.size())));
    // Reads only as many bytes as the header claims, so anything after them is ignored; a claim
    // beyond the end of the file fails in readStart().
    if (raw::StartsWith(start.data(), raw::kQcMagic))
        return DecodeQc(RawBytes(file.readStart(file.read<raw::DOV_QC_HEADER>(0).totalSize)));
    // In a JFIF file the name follows two markers and a segment length, two bytes each. A JPEG
    // that opens with another segment, such as Exif, ends in GRLIB_ERR_BAD_MAGIC.
    if (text.substr(kJfifNameOffset).starts_with("JFIF"))
        return ReadJpeg(file);
    // Without the sv suffix the literal would end at its zero byte and match whatever starts with
    // "MM".
    if (text.starts_with("II*") || text.starts_with("MM\0*"sv) || text.starts_with("MM*"))
        return ReadTiff(file);
    throw Failure{GRLIB_ERR_BAD_MAGIC};
}

const Image& ReadyToWrite(Image& image) {
    image.alignWidth();
    Require(!image.empty(), GRLIB_ERR_BAD_FORMAT);
    return image;
}

void SaveTiff(Image& image, GRLIB_FILE_TYPE type, const char* path) {
    const FaxGroup group = type == GRLIB_FILE_TIFF_G3 ? FaxGroup::Three : FaxGroup::Four;
    // Grey is thresholded into a copy, so the caller keeps its levels and width. Other images go
    // on unchanged, and WriteTiff refuses those that are in color or not one bit deep.
    if (type != GRLIB_FILE_TIFF_G4_AS_IS && image.bits() == 8 && !image.traits.color) {
        Image bilevel = ToBilevel(image);
        WriteTiff(ReadyToWrite(bilevel), path, group);
    } else {
        WriteTiff(ReadyToWrite(image), path, group);
    }
}

} // namespace

Image LoadImageFile(const char* path, const GRLIB_COLOR_COEFF& matrix) {
    InputFile file(path);
    Image image = ReadAnyFormat(file, matrix);
    image.alignWidth();
    // Too narrow to keep a pixel once aligned, or turned so.
    Require(!image.empty(), GRLIB_ERR_BAD_FORMAT);
    return image;
}

void SaveImageFile(Image& image, GRLIB_FILE_TYPE type, const char* path, int jpegQuality) {
    Require(path != nullptr, GRLIB_ERR_NULL_ARG);
    switch (type) {
    case GRLIB_FILE_BMP: return WriteBmp(ReadyToWrite(image), path);
    case GRLIB_FILE_JPEG: return WriteJpeg(ReadyToWrite(image), path, jpegQuality);
    case GRLIB_FILE_TIFF_G3:
    case GRLIB_FILE_TIFF_G4:
    case GRLIB_FILE_TIFF_G4_AS_IS: return SaveTiff(image, type, path);
    default: image.alignWidth(); throw Failure{GRLIB_ERR_BAD_KIND};
    }
}

void SaveImageToMemory(Image& image, void* memory) {
    Require(memory != nullptr, GRLIB_ERR_NULL_ARG);
    WriteBmpToMemory(ReadyToWrite(image), memory);
}

Dib SaveImageAsDib(Image& image) {
    return MakeDib(ReadyToWrite(image));
}

} // namespace dov::glib
