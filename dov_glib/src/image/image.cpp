#include "image/image.h"

#include "dov_glib.h"
#include "image/failure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dov::glib {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// Makes up for the two truncations between dpi and pixels per metre and back.
constexpr int32_t kRoundTripMargin = 2;

int Checked(int64_t size) {
    Require(size >= 0 && size <= INT32_MAX, GRLIB_ERR_NO_MEMORY);
    return static_cast<int>(size);
}

uint16_t TruncateDpi(double dpi) {
    return dpi > 0 ? static_cast<uint16_t>(std::min<double>(dpi, UINT16_MAX)) : 0;
}

uint16_t NearestDpi(double dpi) {
    return TruncateDpi(std::round(dpi));
}

Palette StandardPalette(int bits) {
    Palette palette{};
    if (bits != 8) {
        palette[0] = {255, 255, 255, 255};
        return palette;
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        const auto grey = static_cast<uint8_t>(i);
        palette[i] = {grey, grey, grey, 0};
    }
    return palette;
}

} // namespace

Resolution Resolution::FromDpi(double dpi) {
    const uint16_t whole = TruncateDpi(dpi);
    return {whole, static_cast<int32_t>(whole / kMillimetresPerInch * 1000) + kRoundTripMargin};
}

Resolution Resolution::FromDotsPerCentimetre(double dotsPerCentimetre) {
    return FromDpi(NearestDpi(dotsPerCentimetre * kMillimetresPerInch / 10));
}

// Other programs write 7874 for 200 dpi, which is 199.9996. This library's own 7876 is 200.05.
Resolution Resolution::FromPixelsPerMetre(int32_t pixelsPerMetre) {
    return {NearestDpi(pixelsPerMetre / 1000.0 * kMillimetresPerInch), pixelsPerMetre};
}

Image::Image(int64_t width, int64_t height, int bits, int64_t stride)
    : width_(Checked(width)), height_(Checked(height)), bits_(bits),
      stride_(Checked(std::max(stride, (int64_t{width_} * bits + 7) / 8))),
      pixels_(new uint8_t[static_cast<size_t>(Checked(int64_t{stride_} * height_))]) {
    traits.palette = StandardPalette(bits);
}

Image Image::clone() const {
    Image copy(width_, height_, bits_, stride_);
    copy.traits = traits;
    std::memcpy(copy.pixels_.get(), pixels_.get(), size());
    return copy;
}

void Image::alignWidth() {
    const int excess = width_ % (bits_ == 1 ? 32 : 4);
    if (excess == 0)
        return;
    const SourceRows before = rows();
    width_ -= excess;
    stride_ = static_cast<int>(int64_t{width_} * bits_ / 8);
    for (int y = 1; y < height_; ++y)
        std::memmove(rows()[y], before[y], static_cast<size_t>(stride_));
}

} // namespace dov::glib
