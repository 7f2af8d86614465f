// One reader and one writer for each file format. Writers take an aligned image that is not empty.
#pragma once

#include "files/file.h"
#include "image/image.h"

namespace dov::glib {

Image ReadBmp(InputFile& file);
void WriteBmp(const Image& image, const char* path);
void WriteBmpToMemory(const Image& image, void* memory);

// A BMP in memory, with its parts as GDI wants them.
struct Dib {
    std::vector<uint8_t> info; // the information header and the palette
    std::vector<uint8_t> rows; // from the bottom
};
Dib MakeDib(const Image& image);

Image ReadJpeg(InputFile& file);
void WriteJpeg(const Image& image, const char* path, int quality);

enum class FaxGroup : uint8_t { Three, Four };
Image ReadTiff(InputFile& file);
void WriteTiff(const Image& image, const char* path, FaxGroup group);

} // namespace dov::glib
