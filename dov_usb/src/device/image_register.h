#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

// The image register as the caller set it: the reader's bytes, with those that the host keeps.
DOV_STATUS Reg_ReadImageV3(DOV_DEVICE& device, ImageBlock& block);
DOV_STATUS Reg_WriteImage(DOV_DEVICE& device, ImageBlock block);

// Takes over what the reader holds as the host's settings; a step of open.
DOV_STATUS Reg_InitCaches(DOV_DEVICE& device);

// The nine byte arguments of the image-register exports: values for a set, pointers for a get.
template <class Byte>
struct ImageArguments {
    Byte mod, res, gry, clr, crop, cmp, qlty, brgt, cntr;
};
using DOV_REG_IMAGE = ImageArguments<uint8_t>;
using ImageOutputs = ImageArguments<uint8_t*>;

// The crop mode, 0, 1 or 2, in the low bits of `crop`; the DOV_CROP_* bits lie above it.
inline constexpr uint8_t kCropModeBits = 0x03;

// The wire bytes of checked values; compression on the host leaves the reader's bytes 0.
ImageBlock Reg_ImageToWire(const DOV_REG_IMAGE& image, const DOV_REG_WINDOWS& windows, bool bf);

PublicCode Reg_SetImageV3(DOV_DEVICE& device, const DOV_REG_IMAGE& image,
                          const DOV_REG_WINDOWS* windows);
PublicCode Reg_GetImageV3(DOV_DEVICE& device, const ImageOutputs& out, DOV_REG_WINDOWS* windows);
PublicCode Reg_SetImageEx(DOV_DEVICE& device, const DOV_REG_IMAGE& image,
                          const DOV_REG_WINDOWS* windows, const DOV_REG_IMAGE_EX* tail);
PublicCode Reg_GetImageEx(DOV_DEVICE& device, const ImageOutputs& out, DOV_REG_WINDOWS* windows,
                          DOV_REG_IMAGE_EX* tail);

} // namespace dov::usb
