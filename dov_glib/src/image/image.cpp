#include "image/image.h"

#include "dov_glib.h"
#include "image/failure.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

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

#ifdef _WIN32

// The Windows heap takes a block of 508 KiB or more straight from the system and gives its pages
// back when it is freed, so that every picture of that size would fault in fresh, zeroed pages,
// which takes longer than working out its pixels. The block of the last such picture freed is kept
// for the next one of about its size, as the heap of other systems does of its own accord. Smaller
// blocks the heap keeps itself.
constexpr size_t kOwnPagesFrom = 0x7F000;

class SparePixels {
    // Held only to swap two words: a mutex could not be constant-initialised here.
    class Turn {
    public:
        explicit Turn(std::atomic_flag& taken) : taken_(taken) {
            while (taken_.test_and_set(std::memory_order_acquire))
                std::this_thread::yield();
        }
        ~Turn() { taken_.clear(std::memory_order_release); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        std::atomic_flag& taken_;
    };

public:
    ~SparePixels() { delete[] block_; }

    // A block that does not fit, or is more than an eighth too large, is let go before the new one
    // is made: the two are never held at once, and what is kept stays the size of the pictures
    // made.
    std::pair<uint8_t*, size_t> take(size_t size) {
        if (size < kOwnPagesFrom)
            return {new uint8_t[size], size};
        uint8_t* unfit = nullptr;
        {
            const Turn turn(taken_);
            if (block_ && capacity_ >= size && capacity_ - size <= size / 8)
                return {std::exchange(block_, nullptr), capacity_};
            unfit = std::exchange(block_, nullptr);
        }
        delete[] unfit;
        return {new uint8_t[size], size};
    }

    void give(uint8_t* block, size_t capacity) {
        if (capacity < kOwnPagesFrom) {
            delete[] block;
            return;
        }
        uint8_t* older = nullptr;
        {
            const Turn turn(taken_);
            older = std::exchange(block_, block);
            capacity_ = capacity;
        }
        delete[] older;
    }

private:
    std::atomic_flag taken_;
    uint8_t* block_ = nullptr;
    size_t capacity_ = 0;
};

// Constant-initialised, so that it outlives the pictures of every other static object.
constinit SparePixels spare;

SparePixels& Spare() {
    return spare;
}

std::pair<uint8_t*, size_t> NewPixels(size_t size) {
    return Spare().take(size);
}

#else

std::pair<uint8_t*, size_t> NewPixels(size_t size) {
    return {new uint8_t[size], size};
}

#endif

} // namespace

Image::Pixels Image::allocatePixels(int size) {
    const auto [block, capacity] = NewPixels(static_cast<size_t>(size));
    return {block, {capacity}};
}

void Image::ReturnPixels::operator()(uint8_t* pixels) const {
#ifdef _WIN32
    if (pixels)
        Spare().give(pixels, capacity);
#else
    delete[] pixels;
#endif
}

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
      pixels_(allocatePixels(Checked(int64_t{stride_} * height_))) {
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
