/*
 * Applies one request to an image: Process checks it, returns early if nothing would change, and
 * otherwise runs the steps on a Work, which holds its own copy of the pixels. The order is fixed:
 * margins, crop and deskew, scale, flip, rotation, tone, and last the conversion to the final
 * depth. Work keeps the resolution beside the picture because scaling and quarter turns change
 * both. The image's bitmap is replaced only by the finished result, so a step that throws leaves
 * it as it was.
 */
#include "failure.h"
#include "image.h"
#include "page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace dov::img {
namespace {

constexpr int kMaxTone = 100;

// An empty or inverted rectangle, such as the all-zero default, means that no margins are asked
// for.
bool HasMargins(const DI_RECT& m) {
    return m.left < m.right && m.top < m.bottom;
}

uint32_t DepthCode(int bits) {
    if (bits == 1)
        return DI_DEPTH_BILEVEL;
    return bits == 8 ? DI_DEPTH_GREY : DI_DEPTH_COLOUR;
}

// Converting to the depth the image already has is no work, so the threshold then plays no part. A
// NaN scale differs from 0 and therefore goes on to the size check.
bool AsksForWork(const DI_PROCESS_PARAMS& p, int bits) {
    return HasMargins(p.margins) || p.crop != 0 || p.xScale != 0 || p.yScale != 0 || p.flips != 0 ||
           p.rotation != 0 || p.deskew != 0 || p.brightness != 0 || p.contrast != 0 ||
           (p.conversion != DI_DEPTH_KEEP && p.conversion != DepthCode(bits));
}

// The scales are not checked here; Picture::scaled refuses sizes out of range.
void CheckRequest(const DI_PROCESS_PARAMS& p) {
    const auto isTone = [](int32_t value) { return value >= -kMaxTone && value <= kMaxTone; };
    Require(p.crop <= (DI_CROP_BORDER | DI_CROP_AFTER_DESKEW) && p.conversion <= DI_DEPTH_COLOUR &&
            p.flips <= (DI_FLIP_HORIZONTAL | DI_FLIP_VERTICAL) && p.threshold <= 255 &&
            isTone(p.brightness) && isTone(p.contrast));
}

// An image on its way through the steps, in 8 or 32 bits whatever its own depth.
class Work {
public:
    explicit Work(const Image& image)
        : picture_(Picture::Of(image.bitmap)), dpi_(image.bitmap.dpi()),
          paperLevel_(image.paperLevel) {}

    // The right and bottom of the rectangle are exclusive: in a picture 3 wide, left 1 and right 2
    // keep column 1 alone. Clearing sets 0, which is black because Work holds 8 or 32 bits. The
    // last two strips reach past the picture's edge and are clipped by Leptonica.
    void clearMargins(const DI_RECT& keep) {
        const int width = picture_.width();
        const int height = picture_.height();
        const auto clear = [&](int x, int y, int w, int h) {
            pixRasterop(picture_.get(), x, y, w, h, PIX_CLR, nullptr, 0, 0);
        };
        clear(0, 0, std::clamp(keep.left, 0, width), height);
        clear(0, 0, width, std::clamp(keep.top, 0, height));
        clear(std::clamp(keep.right, 0, width), 0, width, height);
        clear(0, std::clamp(keep.bottom, 0, height), width, height);
    }

    // Turning pixels that are not square would shear the page, so they are made square meanwhile.
    void cropAndStraighten(uint32_t crop, bool deskew) {
        // At 200 x 100 dpi this is 2: the rows are doubled for the turn and halved afterwards, so
        // dpi_ stays right throughout.
        const double tallness = dpi_.x / dpi_.y;
        const bool stretch = deskew && tallness != 1;
        if (stretch)
            picture_ = picture_.scaled(1, tallness);
        cropAndStraightenSquare(crop, deskew);
        if (stretch)
            picture_ = picture_.scaled(1, 1 / tallness);
    }

    void scale(double xPercent, double yPercent) {
        const double x = xPercent == 0 ? 1 : xPercent / 100;
        const double y = yPercent == 0 ? 1 : yPercent / 100;
        picture_ = picture_.scaled(x, y);
        // Two thirds of 300 dpi must come out as 200, which callers compare for equality.
        dpi_ = {std::round(dpi_.x * x * 100) / 100, std::round(dpi_.y * y * 100) / 100};
    }

    void flip(uint32_t flips) {
        if ((flips & DI_FLIP_HORIZONTAL) != 0)
            pixFlipLR(picture_.get(), picture_.get());
        if ((flips & DI_FLIP_VERTICAL) != 0)
            pixFlipTB(picture_.get(), picture_.get());
    }

    void rotate(int degrees) {
        // Brings negative angles into 0 to 359: -90 becomes 270, three exact quarter turns. 100
        // becomes one quarter turn and a resampled turn of 10 degrees.
        const int clockwise = (degrees % 360 + 360) % 360;
        picture_ = Picture(pixRotateOrth(picture_.get(), clockwise / 90));
        if (clockwise / 90 % 2 != 0)
            std::swap(dpi_.x, dpi_.y);
        if (clockwise % 90 != 0)
            turn(clockwise % 90, L_BRING_IN_BLACK, true);
    }

    // out = (in - 128) * gain + 128 + lift. Full contrast quadruples the gain; full brightness
    // lifts by half the range. Leptonica takes the line as the inputs that give 0 and 255.
    void tone(int brightness, int contrast) {
        // Contrast 50 gives a gain of 2, contrast -100 a quarter.
        const double gain = std::exp2(2.0 * contrast / kMaxTone);
        const double lift = 1.0 * kMidGrey * brightness / kMaxTone;
        const auto inputFor = [&](double out) {
            return static_cast<int>(std::lround((out - kMidGrey - lift) / gain)) + kMidGrey;
        };
        // With brightness 50 and no contrast the ends are -64 and 191, so an input of 10 comes out
        // as 74. Gamma 1 keeps the line straight.
        pixGammaTRC(picture_.get(), picture_.get(), 1, inputFor(0), inputFor(255));
    }

    Bitmap finish(uint32_t depth, int threshold) const {
        if (depth == DI_DEPTH_BILEVEL)
            return picture_.darkerThan(threshold).toBitmap(dpi_);
        if (depth == DI_DEPTH_GREY)
            return picture_.grey().toBitmap(dpi_);
        return Picture(pixConvertTo32(picture_.get())).toBitmap(dpi_);
    }

private:
    // A leaning page on a background is turned first and cut afterwards, with bounds measured anew
    // because the turn moved its edges. Otherwise the border is cut first, and the turn fills the
    // corners it opens with white. DI_CROP_AFTER_DESKEW alone cuts nothing when there is no skew
    // to correct.
    void cropAndStraightenSquare(uint32_t crop, bool deskew) {
        const Page page(picture_, paperLevel_);
        const double skew = deskew ? page.skew() : 0;
        if (skew != 0 && page.onBackground()) {
            turn(-skew, L_BRING_IN_BLACK, crop != 0);
            if (crop != 0)
                picture_ = picture_.cut(Page(picture_, paperLevel_).straightBounds());
            return;
        }
        if ((crop & DI_CROP_BORDER) != 0)
            picture_ = picture_.cut(page.bounds());
        if (skew != 0)
            turn(-skew, L_BRING_IN_WHITE, false);
    }

    void turn(double degrees, int fill, bool keepCorners) {
        const auto radians = static_cast<float>(degrees * std::numbers::pi / 180);
        // The canvas must grow before the turn, or the corners would be lost; without it the
        // picture keeps its size.
        if (keepCorners)
            picture_ = Picture(pixEmbedForRotation(picture_.get(), radians, fill, picture_.width(),
                                                   picture_.height()));
        picture_ = Picture(pixRotateAM(picture_.get(), radians, fill));
    }

    Picture picture_;
    Resolution dpi_;
    int paperLevel_;
};

} // namespace

void Process(Image& image, const DI_PROCESS_PARAMS& params) {
    CheckRequest(params);
    if (!AsksForWork(params, image.bitmap.bits()))
        return;

    Work work(image);
    if (HasMargins(params.margins))
        work.clearMargins(params.margins);
    if (params.crop != 0 || params.deskew != 0)
        work.cropAndStraighten(params.crop, params.deskew != 0);
    // Scaling comes before rotation, so xScale applies to the width as it was before the turn.
    if (params.xScale != 0 || params.yScale != 0)
        work.scale(params.xScale, params.yScale);
    work.flip(params.flips);
    if (params.rotation != 0)
        work.rotate(params.rotation);
    if (params.brightness != 0 || params.contrast != 0)
        work.tone(params.brightness, params.contrast);

    // The old bitmap's depth is read before the assignment replaces it. A bilevel image that keeps
    // its depth was grey on the way and is split again at mid grey.
    image.bitmap = params.conversion == DI_DEPTH_KEEP
                       ? work.finish(DepthCode(image.bitmap.bits()), kMidGrey)
                       : work.finish(params.conversion, static_cast<int>(params.threshold));
}

} // namespace dov::img
