#pragma once

#include "dov_glib.h"
#include "reference/plain.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace dov::glib::reference {

void PrintTo(const Picture& picture, std::ostream* out);

} // namespace dov::glib::reference

namespace dov::glib::tests {

using namespace reference;
using test::ReadBytes;
using test::WriteBytes;

// Owns a handle.
class Handle {
public:
    explicit Handle(GRLIB_HANDLE handle = GRLIB_CreateBitMapInfo()) : handle_(handle) {}
    // Loaded from a file with these bytes.
    explicit Handle(const Bytes& file);
    ~Handle() { GRLIB_DestroyBitMapInfo(handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    operator GRLIB_HANDLE() const { return handle_; }

    int32_t load(const Bytes& file) const;
    bool hasImage() const;
    std::pair<int, int> dpi() const;
    // These two align the image's width.
    Bytes bmp() const;
    Picture picture() const;

private:
    GRLIB_HANDLE handle_;
};

// With the grey ramp at 8 bits, and white, black at 1 bit.
Bytes ToBmp(const Picture& picture, int pixelsPerMetreX = 7876, int pixelsPerMetreY = 7876);
Picture FromBmp(const Bytes& bmp);

Picture Noise(int width, int height, int bits = 8);
// Without the pixels that width alignment drops.
Picture Aligned(const Picture& picture);

// DOV_ConvertImage into memory, which is expected to succeed.
Bytes ConvertToBmp(const Bytes& raw);
int32_t ConvertToFile(const Bytes& raw, uint8_t type, const char* path);

// The GRLIB_TYPE_* of a file, or the error of loading it.
int32_t TypeOf(const char* path);
int32_t TypeOf(const Bytes& file);

Bytes Patched(Bytes bytes, size_t offset, int size, uint32_t value);

} // namespace dov::glib::tests
