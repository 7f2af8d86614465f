#include "images/slot_output.h"

#include "base/result_file.h"
#include "device/compression.h"
#include "raw_image.h"

#include <cstring>

namespace dov::usb {
namespace {

DOV_STATUS JpegQuality(const DOV_DEVICE& device, uint32_t& quality) {
    Compression compression;
    DOV_TRY(Reg_GetHostCompression(device, compression));
    quality = compression.onHost ? compression.quality : Compression::kDefaultQuality;
    return DOV_ST_OK;
}

DOV_STATUS SaveImage(const DOV_DEVICE& device, const DiImage& image, SaveFormat format,
                     const SaveTarget& target) {
    DI_SAVE_PARAMS params{.format = DI_FORMAT_BMP,
                          .destination = target.path ? DI_TO_FILE : DI_TO_MEMORY,
                          .path = target.path,
                          .buffer = target.buffer,
                          .size = target.size ? *target.size : DI_SIZE_UNCHECKED};
    if (format == SaveFormat::Jpeg) {
        params.format = DI_FORMAT_JPEG;
        DOV_TRY(JpegQuality(device, params.option));
    } else if (IsTiff(format)) {
        params.format = DI_FORMAT_TIFF;
        params.option = format == SaveFormat::TiffG3 ? DI_TIFF_GROUP3 : DI_TIFF_GROUP4;
    }
    DOV_TRY(image.save(params));
    if (target.size)
        *target.size = params.size;
    return DOV_ST_OK;
}

DOV_STATUS ChangeImage(const DiImage& image, const DOV_DOC_PROCESS_PARAMS& request) {
    DI_IMAGE_INFO info;
    DOV_TRY(image.getInfo(DI_ITEM_RESOLUTION, info));
    return image.process(
        {.conversion = request.typ,
         .threshold = request.typ == DI_DEPTH_BILEVEL ? request.par : 0,
         .xScale = ScalePercent(info.xDpi, request.res),
         .yScale = ScalePercent(info.yDpi, request.res),
         .flips = static_cast<uint32_t>((request.flph != 0 ? DI_FLIP_HORIZONTAL : DI_FLIP_NONE) |
                                        (request.flpv != 0 ? DI_FLIP_VERTICAL : DI_FLIP_NONE)),
         .rotation = request.rot});
}

DOV_STATUS CopyBmp(const void* bmp, const SaveTarget& target) {
    // The magic first: what is not a bitmap may be shorter than a bitmap's header.
    if (!raw::StartsWith(bmp, raw::kBmpMagic))
        return DOV_ST_BAD_VALUE;
    const auto header = raw::ReadHeader<raw::BmpFileHeader>(bmp);
    if (target.path)
        return WriteResultFile(target.path, {static_cast<const uint8_t*>(bmp), header.fileSize});
    std::memmove(target.buffer, bmp, header.fileSize);
    return DOV_ST_OK;
}

DOV_STATUS ConvertBmp(const DOV_DEVICE& device, const void* bmp, SaveFormat format, uint32_t dpi,
                      const SaveTarget& target) {
    if (format == SaveFormat::Bmp && dpi == 0)
        return CopyBmp(bmp, target);

    DiImage image;
    DOV_TRY(image.open(device.dovImg, {.source = DI_SOURCE_BMP, .bmp = bmp}, device.config.nbt));
    if (IsTiff(format) || dpi != 0) {
        DOV_DOC_PROCESS_PARAMS request = IsTiff(format) ? kMakeBilevel : DOV_DOC_PROCESS_PARAMS{};
        request.res = dpi;
        DOV_TRY(ChangeImage(image, request));
    }
    DOV_TRY(SaveImage(device, image, format, target));
    return image.close();
}

} // namespace

DOV_STATUS Di_SaveSlotImage(const DOV_DEVICE& device, const SlotImage& slot, SaveFormat format,
                            const SaveTarget& target) {
    return SaveImage(device, slot.image, format, target);
}

DOV_STATUS Di_DescribeSlotImage(const SlotImage& slot, DOV_DOC_IMAGE_INFO& facts) {
    DI_IMAGE_INFO info;
    DOV_TRY(slot.image.getInfo(DI_ITEM_SIZE, info));
    facts = {.width = static_cast<uint32_t>(info.width),
             .height = static_cast<uint32_t>(info.height),
             .xdpi = slot.targetDpi,
             .ydpi = slot.targetDpi,
             .rear = IsRear(slot.kind)};
    return DOV_ST_OK;
}

DOV_STATUS Di_ChangeSlotImage(const SlotImage& slot, const DOV_DOC_PROCESS_PARAMS& request) {
    return ChangeImage(slot.image, request);
}

DOV_STATUS Di_CopySlotImage(const DOV_DEVICE& device, const SlotImage& slot, DI_HANDLE& copy) {
    DI_IMAGE_INFO info;
    DOV_TRY(slot.image.getInfo(DI_ITEM_SETTINGS, info));
    DiImage image;
    DOV_TRY(image.open(
        device.dovImg,
        {.source = DI_SOURCE_IMAGE, .sourceImage = slot.image.handle(), .settings = info.settings},
        device.config.nbt));
    copy = image.release();
    return DOV_ST_OK;
}

PublicCode Di_ConvertImage(DOV_DEVICE& device, const void* bmp, uint8_t type, void* memory,
                           const char* path, uint8_t toMemory) {
    // The two high bits of the type ask for 100, 200 or 300 dpi.
    const uint32_t dpi = 100U * (type >> 6);
    const std::optional<SaveFormat> format = Dev_MapFileFormat(type & 0x3F);
    DOV_TRY(RequirePointers(1, bmp));
    if (!format || format == SaveFormat::Raw)
        return BadArgument(2);
    if (toMemory > 1)
        return BadArgument(5);
    DOV_TRY(toMemory ? RequirePointers(3, memory) : RequirePointers(4, path));
    return ConvertBmp(device, bmp, *format, dpi,
                      toMemory ? SaveTarget{.buffer = memory} : SaveTarget{.path = path});
}

} // namespace dov::usb
