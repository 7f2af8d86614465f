/*
 * Judges the speed of reading one line by a ratio instead of a time: the engine on a page's top
 * strip against libjpeg on the whole page, both on the same machine. The font is selected and the
 * reading checked before anything is timed. The page is a grey plane in memory, which can also go
 * out to a P5 file and be parsed back from one.
 */
#include "line_speed.h"

#include "recognition/engine/upright.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <string>

namespace dov::bench {
namespace {

void CompressJpeg(const fonts::Plane<uint8_t>& page) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    // Null and zero make libjpeg allocate the output itself, which keeps the disk out of the
    // timing. The buffer outlives jpeg_destroy_compress and belongs to the caller, hence the free
    // at the end.
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &bytes, &size);
    jpeg.image_width = static_cast<JDIMENSION>(page.width);
    jpeg.image_height = static_cast<JDIMENSION>(page.height);
    jpeg.input_components = 1;
    jpeg.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    for (int y = 0; y < page.height; ++y) {
        // libjpeg only reads the rows that it is given.
        JSAMPROW row = const_cast<uint8_t*>(&page.values[static_cast<size_t>(y) * page.width]);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::free(bytes);
}

} // namespace

void HoldLineSpeed(ocr::Engine& engine, const fonts::Plane<uint8_t>& page, test::Goals& goals) {
    const ocr::Strip strip =
        ocr::MakeStrip({page.values.data(), page.width, ocr::kMaxRows, page.width});
    const ocr::LineImage image = strip.view();

    ocr::Ocr_SelectFont(engine, {ocr::kFontE13B, 0}, 0);
    goals.AtLeast("the timed line is read right",
                  ocr::Ocr_ReadLine(engine, &image) == kTimedLine ? 1 : 0, 1);
    const double reading = test::SecondsPerCall([&] { ocr::Ocr_ReadLine(engine, &image); });
    const double compressing = test::SecondsPerCall([&] { CompressJpeg(page); });
    goals.AtMost("reading 40 characters / libjpeg on 1400 x 864", reading / compressing, 0.5);
}

void SavePage(const fonts::Plane<uint8_t>& page, const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary);
    file << "P5\n" << page.width << ' ' << page.height << "\n255\n";
    file.write(reinterpret_cast<const char*>(page.values.data()),
               static_cast<std::streamsize>(page.values.size()));
    if (!file)
        std::fprintf(stderr, "could not write %s\n", path.string().c_str());
}

std::optional<fonts::Plane<uint8_t>> LoadPage(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    file >> magic >> width >> height >> maximum;
    // Takes the single whitespace byte that ends the header. Skipping more could eat pixels, since
    // grey values of 10 or 32 look like whitespace.
    file.get();
    // A file that cannot be opened fails the extractions and is refused here too. Sides up to
    // 16384 pass, which bounds the allocation below to 256 MiB.
    if (!file || magic != "P5" || maximum != 255 || width <= 0 || height <= 0 || width > 1 << 14 ||
        height > 1 << 14)
        return std::nullopt;
    fonts::Plane<uint8_t> page(width, height);
    file.read(reinterpret_cast<char*>(page.values.data()),
              static_cast<std::streamsize>(page.values.size()));
    if (file.gcount() != static_cast<std::streamsize>(page.values.size()))
        return std::nullopt;
    return page;
}

} // namespace dov::bench
