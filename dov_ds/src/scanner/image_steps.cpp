/*
 * Turns the current capability values into dov_img processing requests and into the image
 * description that TWAIN expects. ApplyOrientation and ApplyColour change the image through its
 * handle and skip the library call when there is nothing to change. ComputeImageInfo compares the
 * finished image with PromisedImageInfo, so it belongs after ApplyColour, which can change the bit
 * depth.
 */
#include "scanner/image_steps.h"

#include <cmath>

namespace dov::ds {
namespace {

// No cheque is higher than this, or narrower.
constexpr double kChequeLimitInches = 115 / 25.4;

// TWAIN's brightness and contrast run to 1000, dov_img's to 100.
constexpr int kTwainStepsPerLevel = 10;

// A cheque and a portrait page stay as they are; a cheque on end and a page on its side turn.
int AutomaticRotation(const Image& image) {
    const DI_IMAGE_INFO info = image.GetInfo(DI_ITEM_SIZE | DI_ITEM_RESOLUTION | DI_ITEM_SETTINGS);
    // At 200 dpi the limit is about 905 dots. An image 800 wide counts as a cheque on end, and one
    // of 2200 by 1600 as a page on its side, but a cheque of 1400 by 800 stays because its height
    // is under the limit.
    const bool chequeOnEnd = info.width < kChequeLimitInches * info.xDpi;
    const bool pageOnItsSide =
        info.width > info.height && info.height > kChequeLimitInches * info.yDpi;
    return info.settings.vertical == 0 && (chequeOnEnd || pageOnItsSide) ? -90 : 0;
}

} // namespace

void ApplyOrientation(const Image& image, const CDevCaps& caps) {
    // The TWOR_* values count quarter turns.
    const int rotation = caps.IsOn(ICAP_AUTOMATICROTATE)
                             ? AutomaticRotation(image)
                             : 90 * static_cast<int>(caps.Current(ICAP_ORIENTATION).integer());
    const bool deskew = caps.IsOn(ICAP_AUTOMATICDESKEW);
    // Deskewing needs the call even without a turn; cropping is requested only together with
    // deskewing.
    if (rotation == 0 && !deskew)
        return;
    image.Process({.crop = deskew ? uint32_t{DI_CROP_AFTER_DESKEW} : 0,
                   .rotation = rotation,
                   .deskew = deskew,
                   .deskewParameter = DI_DESKEW_PARAMETER});
}

void ApplyColour(const Image& image, const CDevCaps& caps) {
    const auto level = [&](TW_UINT16 id) { return Fix32ValToInt(caps.Current(id).fix32()); };
    if (caps.Current(ICAP_PIXELTYPE) == TWPT_BW) {
        image.Process({.conversion = DI_DEPTH_BILEVEL,
                       .threshold = static_cast<uint32_t>(level(ICAP_THRESHOLD))});
        return;
    }
    // The division drops the remainder: 250 becomes 25, and values from -9 to 9 become 0, which
    // counts as no change.
    const int brightness = level(ICAP_BRIGHTNESS) / kTwainStepsPerLevel;
    const int contrast = level(ICAP_CONTRAST) / kTwainStepsPerLevel;
    if (brightness != 0 || contrast != 0)
        image.Process({.brightness = brightness, .contrast = contrast});
}

TW_IMAGEINFO PromisedImageInfo(const CDevCaps& caps) {
    // The reader's dots are square: ICAP_YRESOLUTION has no say.
    const TW_FIX32 resolution = caps.Current(ICAP_XRESOLUTION).fix32();
    TW_IMAGEINFO info{
        .XResolution = resolution, .YResolution = resolution, .ImageWidth = -1, .ImageLength = -1};
    info.PixelType = static_cast<TW_INT16>(caps.Current(ICAP_PIXELTYPE).integer());
    info.BitsPerPixel = static_cast<TW_INT16>(caps.Current(ICAP_BITDEPTH).integer());
    // A depth of 24 bits in RGB gives three samples of 8 bits; other pixel types put the whole
    // depth in one sample. Unused entries of BitsPerSample stay 0.
    info.SamplesPerPixel = info.PixelType == TWPT_RGB ? 3 : 1;
    for (int i = 0; i < info.SamplesPerPixel; ++i)
        info.BitsPerSample[i] = static_cast<TW_INT16>(info.BitsPerPixel / info.SamplesPerPixel);
    info.Compression = TWCP_NONE;
    return info;
}

TW_IMAGEINFO ComputeImageInfo(const Image& image, const CDevCaps& caps) {
    const DI_IMAGE_INFO actual = image.GetInfo(DI_ITEM_SIZE | DI_ITEM_DEPTH | DI_ITEM_RESOLUTION);
    TW_IMAGEINFO info = PromisedImageInfo(caps);
    // The depth must match exactly, but the rounded resolution may be off by one: for 200 dpi, 199
    // to 201 pass and 202 raises the exception.
    const bool asPromised = static_cast<int>(actual.bits) == info.BitsPerPixel &&
                            std::abs(std::round(actual.xDpi) - ResolutionInDpi(caps)) <= 1;
    if (!asPromised)
        throw CExceptionGeneric(EXGEN_BADVALUE, Module::Scanner);
    info.ImageWidth = actual.width;
    info.ImageLength = actual.height;
    return info;
}

int ResolutionInDpi(const CDevCaps& caps) {
    return Fix32ValToInt(ConvertFix32Units(caps.Current(ICAP_XRESOLUTION).fix32(),
                                           UnitKind::Resolution, caps.units(), Units::Inches));
}

} // namespace dov::ds
