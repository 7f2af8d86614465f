#include "images/image_files.h"

#include "base/image_library.h"
#include "base/result_file.h"
#include "base/sync.h"

#include <algorithm>

namespace dov::usb {
namespace {

DOV_STATUS Convert(const uint8_t* container, const std::string& path, SaveFormat format) {
    if (!Ext_ImageLib())
        return DOV_ST_GLIB_MISSING;

    // dov_glib converts one image at a time and gives up on a long wait; here no wait runs out.
    static Immortal<std::mutex> conversionLock;
    const std::lock_guard lock(*conversionLock);
    const DOV_RESULT result =
        Ext_ConvertImage(0, container, FormatCodeOf(format), nullptr, path.c_str(), 0).value();

    if (result == GRLIB_OK)
        return DOV_ST_OK;
    if (result >= DOV_CONV_ERR_NULL_INPUT && result <= DOV_CONV_ERR_BAD_FLAG)
        return DOV_ST_BAD_VALUE;
    return result == DOV_CONV_ERR_WRITE ? DOV_ST_FILE_WRITE : DOV_ST_GLIB_FAILED;
}

DOV_STATUS Write(std::span<const uint8_t> container, const std::string& path, SaveFormat format) {
    return format == SaveFormat::Raw ? WriteResultFile(path, container)
                                     : Convert(container.data(), path, format);
}

} // namespace

DOV_STATUS Img_WriteFile(const DOV_IMAGE_OBJECT& image, const std::string& path,
                         SaveFormat format) {
    return image.holdsImage() ? Write(image.bytes(), path, format) : DOV_ST_WRONG_STATE;
}

DOV_STATUS Img_WritePairFile(const DOV_IMAGE_OBJECT& companion, const DOV_IMAGE_OBJECT& ultraviolet,
                             const std::string& path, SaveFormat format) {
    if (!companion.holdsImage() || !ultraviolet.holdsImage() || !IsUltraviolet(ultraviolet.kind) ||
        companion.kind != CompanionOf(ultraviolet.kind))
        return DOV_ST_WRONG_STATE;

    const auto header = Img_PairHeader(companion.bytes().size(), ultraviolet.bytes().size());
    ByteBuffer container;
    if (!container.allocate(header.totalSize))
        return DOV_ST_IMAGE_MEMORY;
    uint8_t* start = container.bytes().data();
    raw::WriteHeader(start, header);
    std::copy_n(companion.bytes().data(), companion.bytes().size(),
                start + header.images[0].offset);
    std::copy_n(ultraviolet.bytes().data(), ultraviolet.bytes().size(),
                start + header.images[1].offset);
    return Write(container.bytes(), path, format);
}

raw::DOV_QC_HEADER Img_PairHeader(size_t companionSize, size_t ultravioletSize) {
    raw::DOV_QC_HEADER header;
    header.images[0].offset = sizeof header;
    header.images[1].offset = static_cast<uint32_t>(sizeof header + companionSize);
    header.totalSize = static_cast<uint32_t>(header.images[1].offset + ultravioletSize);
    return header;
}

} // namespace dov::usb
