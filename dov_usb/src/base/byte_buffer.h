#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>

namespace dov::usb {

// Room for an image. It is not cleared, so the part that is never written costs no memory.
class ByteBuffer {
public:
    // False, and empty, when there is no memory.
    [[nodiscard]] bool allocate(size_t size) {
        bytes_.reset(new (std::nothrow) uint8_t[size]);
        size_ = bytes_ ? size : 0;
        return bytes_ != nullptr;
    }

    std::span<uint8_t> bytes() const { return {bytes_.get(), bytes_ ? size_ : 0}; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
};

} // namespace dov::usb
