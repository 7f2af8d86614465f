#include "runs/older_images.h"

#include "base/image_library.h"
#include "base/result_file.h"
#include "base/values.h"
#include "documents/document_list.h"
#include "documents/documents_v2.h"
#include "raw_image.h"

#include <memory>
#include <new>

namespace dov::usb {
namespace {

constexpr size_t kQrHeaderSize = sizeof(raw::DOV_QR_HEADER);

struct RawImage {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// The suffix follows the number directly: "A0000000007f.bmp".
const char* SuffixOf(uint8_t selector) {
    switch (selector) {
    case DOV_SEL_FRONT: return "f";
    case DOV_SEL_REAR: return "r";
    case DOV_SEL_WINDOW1: return "w1";
    default: return "w2";
    }
}

std::optional<const char*> ExtensionOf(uint8_t format) {
    switch (format) {
    case DOV_FMT_RAW: return ".img";
    case 2:
    case 3: return ".bmp";
    case 4:
    case 5: return ".jpg";
    case 6:
    case 7: return ".tif";
    default: return std::nullopt;
    }
}

// A record with no fault yet learns that its image could not be had.
PublicCode NoteUnread(uint8_t id, PublicCode received) {
    if (!Ext_QualityOn() ||
        !IsOneOf(received.value(), {DOV_ERR_IMAGE_READ, DOV_ERR_IMAGE_EMPTY, DOV_ERR_COMM}))
        return received;
    DocumentPtr record;
    DOV_TRY(PublicCode(Documents().find(id, record)));
    record->noteFault(FaultReason::ImageUnread);
    return received;
}

PublicCode Receive(DOV_DEVICE& device, uint8_t selector, uint8_t id, RawImage& image) {
    image.bytes.reset(new (std::nothrow) uint8_t[kOlderImageRoom]);
    if (!image.bytes)
        return DOV_ERR_IMAGE_MEMORY;
    return NoteUnread(id, Dev_ReceiveImageV2(device, selector, id, image.bytes.get(),
                                             kOlderImageRoom, image.size));
}

// The header's size of the image, which must lie within what was received.
PublicCode WriteRaw(const RawImage& image, const std::string& name) {
    const auto header = raw::ReadHeader<raw::DOV_QR_HEADER>(image.bytes.get());
    const uint64_t size = header.sampleCount() + kQrHeaderSize;
    if (size > image.size)
        return DOV_ERR_IMAGE_FILE;
    const DOV_STATUS written =
        WriteResultFile(name, {image.bytes.get(), static_cast<size_t>(size)});
    if (written == DOV_ST_FILE_CREATE)
        return DOV_ERR_NOT_AVAILABLE;
    return Failed(written) ? DOV_ERR_IMAGE_FILE : DOV_ERR_OK;
}

} // namespace

PublicCode Doc_SaveImagesV2(DOV_DEVICE& device, uint8_t format, uint8_t id, const std::string& base,
                            uint8_t selector) {
    RawImage image;
    if (Failed(Receive(device, selector, id, image)))
        return DOV_ERR_IMAGE_MEMORY;
    const std::optional<const char*> extension = ExtensionOf(format);
    if (!extension)
        return DOV_ERR_OK;
    const std::string name = base + SuffixOf(selector) + *extension;
    if (format == DOV_FMT_RAW)
        return WriteRaw(image, name);
    return Ext_ConvertImage(kDeviceHandle, image.bytes.get(), format, nullptr, name.c_str(), 0);
}

} // namespace dov::usb
