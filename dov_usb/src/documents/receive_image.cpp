/*
 * Fetches a document's image into the caller's buffer and converts images, with one setting
 * choosing between host image processing and the raw route for both. The raw route waits until the
 * reader has the images ready, then receives one image, or an ultraviolet one and its companion
 * behind a common header. The wait fills a ReadyImages that the receiving functions share, so a
 * pair needs just one wait.
 */
#include "documents/receive_image.h"

#include "base/image_library.h"
#include "base/values.h"
#include "documents/document_images.h"
#include "documents/document_list.h"
#include "images/image_files.h"
#include "images/image_pages.h"
#include "images/raw_container.h"
#include "images/slot_output.h"

namespace dov::usb {
namespace {

// The caller sets `id`; AwaitImages fills the rest and must succeed before ReceiveOne uses it.
struct ReadyImages {
    uint8_t id = 0;
    DocumentInfo info;
    DocumentBlock block;
};

DOV_STATUS AwaitImages(DOV_DEVICE& device, ReadyImages& images) {
    DOV_TRY(Reg_ReadDocumentInfo(device, images.id, images.info));
    // With images off there is nothing to wait for, so this fails at once and not after the limit.
    if (images.info.mode == ImageMode::Off)
        return DOV_ST_NO_IMAGE;

    DocumentPtr record;
    // A document missing from the list is no error here; it gets the default limit.
    const bool listed = !Failed(Documents().find(images.id, record));
    const Milliseconds limit = listed ? record->facts.get().timeoutOr(kResultWait) : kResultWait;
    return Dev_WaitImageReady(device, images.id, images.block, limit);
}

DOV_STATUS ReceiveOne(DOV_DEVICE& device, const ReadyImages& images, ImageKind kind,
                      std::span<uint8_t> room, size_t& size) {
    DOV_IMAGE_OBJECT image(room);
    DOV_TRY(Img_ReceiveFinished(device, image, RawSource::FromBlock(images.id, kind, images.block),
                                images.info));
    size = image.bytes().size();
    return DOV_ST_OK;
}

DOV_STATUS ReceivePair(DOV_DEVICE& device, const ReadyImages& images, ImageKind ultraviolet,
                       std::span<uint8_t> room, size_t& size) {
    // Must come first, because subspan needs an offset that lies within the room.
    if (room.size() < sizeof(raw::DOV_QC_HEADER))
        return DOV_ST_BAD_VALUE;
    const std::span<uint8_t> behindHeader = room.subspan(sizeof(raw::DOV_QC_HEADER));
    size_t first = 0;
    size_t second = 0;
    // The companion lies directly behind the header, and the ultraviolet image follows it: if the
    // first takes 1000 bytes, the second starts 1000 bytes after the header's end.
    DOV_TRY(ReceiveOne(device, images, CompanionOf(ultraviolet), behindHeader, first));
    DOV_TRY(ReceiveOne(device, images, ultraviolet, behindHeader.subspan(first), second));

    // Made last, as it needs both sizes.
    const raw::DOV_QC_HEADER header = Img_PairHeader(first, second);
    raw::WriteHeader(room.data(), header);
    size = header.totalSize;
    return DOV_ST_OK;
}

PublicCode Img_ReceiveRawImage(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                               uint32_t* size) {
    const std::optional<ImageKind> kind = KindOfSelector(selector);
    if (!kind || IsInfrared(*kind))
        return BadArgument(1);
    if (id == 0)
        return BadArgument(2);
    DOV_TRY(RequirePointers(3, buffer, size));

    const int32_t setting = device.config.imageBufferSize;
    // A size of 0 stands for the configured buffer size; where that is not positive either, the
    // room is empty.
    const std::span room(static_cast<uint8_t*>(buffer),
                         *size == 0 && setting > 0 ? static_cast<uint32_t>(setting) : *size);
    ReadyImages images{.id = id};
    DOV_TRY(AwaitImages(device, images));

    // Takes both a pair selector and a pair unit on that side; with another unit, the same
    // selector brings a single image.
    const bool pair = IsOneOf<int>(selector, {DOV_SEL_UV_PAIR_FRONT, DOV_SEL_UV_PAIR_REAR}) &&
                      device.config.unit(IsRear(*kind)) == UnitKind::UvPair;
    // A local, so that a failed reception leaves the caller's size as it was.
    size_t received = 0;
    DOV_TRY((pair ? ReceivePair : ReceiveOne)(device, images, *kind, room, received));
    *size = static_cast<uint32_t>(received);
    return DOV_ST_OK;
}

} // namespace

PublicCode Doc_ReceiveImageV3(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                              uint32_t* size) {
    if (device.config.hostImageProcessing)
        return Doc_ReceiveSlotBitmap(device, selector, id, buffer, size);
    return Img_ReceiveRawImage(device, selector, id, buffer, size);
}

PublicCode Doc_ConvertImageV3(DOV_DEVICE& device, const void* image, uint8_t format, void* memory,
                              const char* path, uint8_t toMemory) {
    if (device.config.hostImageProcessing)
        return Di_ConvertImage(device, image, format, memory, path, toMemory);
    return Doc_ConvertRawImage(device, image, format, memory, path, toMemory);
}

PublicCode Doc_ConvertRawImage(DOV_DEVICE& device, const void* image, uint8_t format, void* memory,
                               const char* path, uint8_t toMemory) {
    // dov_glib would hand a bitmap straight back, and only dov_img can convert one.
    if (image && raw::StartsWith(image, raw::kBmpMagic))
        return DOV_ST_GLIB_MISSING;
    // A null image skips the test above and is passed on. Newer devices go in as handle 0, older
    // ones as kDeviceHandle.
    return Ext_ConvertImage(device.isNewer() ? 0 : kDeviceHandle, image, format, memory, path,
                            toMemory);
}

} // namespace dov::usb
