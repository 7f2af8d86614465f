#pragma once

#include <cstdint>
#include <vector>

#include <tiffio.h>

namespace dov::glib {

// libtiff at work on a file's bytes in memory. It can neither print nor lose a failed write this
// way, and its process-wide handlers, which the application may be using, stay as they are.
class TiffStream {
public:
    // `mode` is TIFFOpen's. Fails with `codeIfRefused` when libtiff cannot make sense of the bytes,
    // or has no memory.
    TiffStream(std::vector<uint8_t> bytes, const char* mode, int32_t codeIfRefused);
    ~TiffStream();
    TiffStream(const TiffStream&) = delete;
    TiffStream& operator=(const TiffStream&) = delete;

    operator TIFF*() const { return tiff_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    // How many errors and warnings libtiff has had so far, and the format of the last one. Three
    // warnings change nothing in the image and are none: a tag that libtiff does not know (files
    // carry private ones, and libtiff keeps them aside), directory entries out of order, and a text
    // without its final null.
    int complaints() const { return complaints_; }
    const char* lastComplaint() const { return lastComplaint_; }

private:
    static tmsize_t Read(thandle_t handle, void* target, tmsize_t count);
    static tmsize_t Write(thandle_t handle, void* source, tmsize_t count);
    static toff_t Seek(thandle_t handle, toff_t offset, int origin);
    static toff_t Size(thandle_t handle);
    static int Complain(TIFF* tiff, void* handle, const char* module, const char* format,
                        va_list arguments);

    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
    int complaints_ = 0;
    const char* lastComplaint_ = "";
    TIFF* tiff_ = nullptr;
};

} // namespace dov::glib
