// What callers do with the images that the host has processed.
#pragma once

#include "dov_usb_records.h"
#include "images/file_names.h"
#include "images/image_slot.h"

namespace dov::usb {

// A file, or else a buffer whose `size` is given and is replaced by the number of bytes written.
struct SaveTarget {
    const char* path = nullptr;
    void* buffer = nullptr;
    uint32_t* size = nullptr;
};

// These take a slot that is not empty. The raw format gives a BMP file.
DOV_STATUS Di_SaveSlotImage(const DOV_DEVICE& device, const SlotImage& slot, SaveFormat format,
                            const SaveTarget& target);
DOV_STATUS Di_DescribeSlotImage(const SlotImage& slot, DOV_DOC_IMAGE_INFO& facts);
DOV_STATUS Di_ChangeSlotImage(const SlotImage& slot, const DOV_DOC_PROCESS_PARAMS& request);
DOV_STATUS Di_CopySlotImage(const DOV_DEVICE& device, const SlotImage& slot, DI_HANDLE& copy);

// The request that makes an image fit for a TIFF file.
inline constexpr DOV_DOC_PROCESS_PARAMS kMakeBilevel{.ver = 1, .typ = DI_DEPTH_BILEVEL, .par = 128};

// DOV_ConvertImage with host image processing, where what callers hold is a BMP file.
PublicCode Di_ConvertImage(DOV_DEVICE& device, const void* bmp, uint8_t type, void* memory,
                           const char* path, uint8_t toMemory);

} // namespace dov::usb
