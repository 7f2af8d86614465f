#pragma once

#include "dov_glib.h"
#include "image/failure.h"
#include "image/image.h"
#include "raw_image.h"

namespace dov::glib {

// The bytes of a raw image. A file's length is known; a caller's buffer comes without one and is
// trusted.
class RawBytes {
public:
    explicit RawBytes(const void* callersBuffer)
        : RawBytes(static_cast<const uint8_t*>(callersBuffer), kTrusted) {}
    explicit RawBytes(std::span<const uint8_t> file) : RawBytes(file.data(), file.size()) {}

    bool trusted() const { return length_ == kTrusted; }

    // Fails with GRLIB_ERR_READ unless the bytes are there.
    const uint8_t* at(uint64_t offset, uint64_t count) const {
        Require(offset <= length_ && count <= length_ - offset, GRLIB_ERR_READ);
        return data_ + offset;
    }

    RawBytes from(uint64_t offset) const {
        return {at(offset, 0), trusted() ? kTrusted : length_ - offset};
    }

    template <class Header>
    Header header() const {
        return raw::ReadHeader<Header>(at(0, sizeof(Header)));
    }

private:
    static constexpr uint64_t kTrusted = SIZE_MAX;

    RawBytes(const uint8_t* data, uint64_t length) : data_(data), length_(length) {}

    const uint8_t* data_;
    uint64_t length_;
};

// Each shows what it decodes to the image-quality function; DecodeQc shows both of its images.
Image DecodeQr(RawBytes bytes, const GRLIB_COLOR_COEFF& matrix);
Image DecodeQo(RawBytes bytes);
Image DecodeQc(RawBytes bytes);

} // namespace dov::glib
