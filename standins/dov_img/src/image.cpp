/*
 * Builds the image behind a handle and reports its properties. OpenImage gets a bitmap from one of
 * three sources and, when that is another open image, has Process bring the copy to the wanted
 * depth. Describe fills in the items asked for and gives out pointers into the bitmap's own
 * storage, not copies.
 */
#include "image.h"

#include "failure.h"
#include "image_table.h"
#include "page.h"

#include <algorithm>
#include <cmath>

namespace dov::img {
namespace {

constexpr int kDefaultPaperLevel = 64;

Bitmap CutFrame(const Bitmap& source, const DI_RECT& frame) {
    // An all-zero frame stands for the whole image.
    if (frame.left == 0 && frame.top == 0 && frame.right == 0 && frame.bottom == 0)
        return source;
    const int x = std::max(frame.left, 0);
    const int y = std::max(frame.top, 0);
    // The frame gives edges, not sizes, and is clipped to the image: with a width of 500, left 100
    // and right 600 leave 400 columns.
    const Area area{x, y, std::clamp(frame.right, 0, source.width()) - x,
                    std::clamp(frame.bottom, 0, source.height()) - y};
    Require(!area.empty());
    const Picture part = Picture::Of(source).cut(area);
    return source.bits() == 1 ? part.darkerThan(kMidGrey).toBitmap(source.dpi())
                              : part.toBitmap(source.dpi());
}

Bitmap MakeBitmap(const DI_OPEN_PARAMS& params) {
    switch (params.source) {
    case DI_SOURCE_EMPTY:
        return {
            params.width, params.height, static_cast<int>(params.bits), {params.xDpi, params.yDpi}};
    case DI_SOURCE_BMP: Require(params.bmp != nullptr); return Bitmap::FromBmpFile(params.bmp);
    // The temporary HeldImage locks the source until the copy is made, and lets go before
    // OpenImage continues.
    case DI_SOURCE_IMAGE: return CutFrame(HeldImage(params.sourceImage)->bitmap, params.frame);
    default: throw Failure{DI_ERR_ARGUMENT};
    }
}

} // namespace

Image OpenImage(const DI_OPEN_PARAMS& params) {
    // Only the low byte counts, so 256 becomes 0 and selects the default level.
    const auto nbt = static_cast<uint8_t>(params.nbt);
    Image image{MakeBitmap(params), params.settings, nbt == 0 ? kDefaultPaperLevel : nbt};
    if (params.source == DI_SOURCE_IMAGE) {
        DI_PROCESS_PARAMS depth{};
        depth.conversion = params.bitsCode;
        depth.threshold = kMidGrey;
        Process(image, depth);
    }
    return image;
}

// `info` stays a pointer: a record of layout 2 is shorter than the type.
void Describe(Image& image, DI_IMAGE_INFO* info) {
    Bitmap& bitmap = image.bitmap;
    // Fields that were not asked for stay as the caller left them, apart from the vertical flag.
    const auto wanted = [&](uint32_t item) { return (info->items & item) != 0; };
    if (wanted(DI_ITEM_SIZE)) {
        info->width = bitmap.width();
        info->height = bitmap.height();
    }
    if (wanted(DI_ITEM_DEPTH))
        info->bits = static_cast<uint32_t>(bitmap.bits());
    if (wanted(DI_ITEM_RESOLUTION)) {
        info->xDpi = bitmap.dpi().x;
        info->yDpi = bitmap.dpi().y;
    }
    if (wanted(DI_ITEM_LAYOUT)) {
        info->bytesPerRow = static_cast<uint32_t>(bitmap.bytesPerRow());
        // Points into the bitmap's vector, so it is valid only until that storage is replaced or
        // freed.
        info->pixels = bitmap.pixels();
        info->packedSize = static_cast<uint32_t>(bitmap.packed().size());
    }
    // The shorter record of layout 2 must not receive these two pointers.
    if (wanted(DI_ITEM_LAYOUT) && info->layout == DI_INFO_LAYOUT) {
        info->bitmapHeader = bitmap.header();
        info->colourTable = bitmap.colourTable();
    }
    // In hundredths of a degree, clockwise positive: 1.5 degrees gives 150.
    if (wanted(DI_ITEM_SKEW))
        info->skew = static_cast<int32_t>(
            std::lround(100 * Page(Picture::Of(bitmap), image.paperLevel).skew()));
    // The Scanning API reads the vertical flag without asking for the settings.
    if (wanted(DI_ITEM_SETTINGS))
        info->settings = image.settings;
    else
        info->settings.vertical = image.settings.vertical;
}

} // namespace dov::img
