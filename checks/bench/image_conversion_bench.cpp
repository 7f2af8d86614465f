// DOV_ConvertImage on grey QO images with shading mode 3, against a plain loop and bare libjpeg.
#include "dov_glib.h"
#include "heap_watch.h"
#include "reference/samples.h"
#include "support/files.h"
#include "support/goals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace {

using namespace dov::glib::reference;
using dov::test::SecondsPerCall;

// A BMP's 14-byte file header, its 40-byte info header and 256 palette entries of 4 bytes: 14 + 40
// + 1024 = 1078.
constexpr size_t kBmpHeader = 1078;

struct Case {
    const char* name;
    QoSample sample;
    // Only picks the plain loop to compare with. The library is not told, so this has to match
    // what it does with such a sample.
    bool turned;
};

// Like a cheque to libjpeg, whose time depends on the content: calm paper with some print, on
// black.
Bytes MakePage(const QoSample& sample) {
    Bytes raw = Make(sample);
    uint8_t* gain = &raw[32];
    uint8_t* dark = gain + sample.samples;
    uint8_t* pixel = dark + sample.samples;
    for (int l = 0; l < sample.lines; ++l) {
        for (int s = 0; s < sample.samples; ++s, ++pixel) {
            const bool paper = std::min({l, s, sample.lines - 1 - l, sample.samples - 1 - s}) >= 8;
            const bool ink = s % 96 > 72 && (l / 3 + s / 5) % 4 == 0;
            // The bytes from Make serve as noise of 0 to 5 on top of the level. The value stored
            // below inverts the shading: with gain 64, level 205 becomes dark + 164, and 164 * 320
            // >> 8 gives 205 again.
            const int level = (!paper ? 10 : ink ? 50 : 205) + *pixel % 6;
            *pixel = static_cast<uint8_t>(dark[s] + level * 256 / (256 + gain[s]));
        }
    }
    return raw;
}

// Shades each sample and stores it where the BMP wants it. Whether it is faster to read or to write
// in order depends on the size, so both are tried.
template <bool turned, bool linesOutermost>
void PlainLoop(const Bytes& raw, const QoSample& sample, Bytes& rows) {
    const ptrdiff_t lines = sample.lines;
    const ptrdiff_t samples = sample.samples;
    const uint8_t* gain = &raw[32];
    const uint8_t* dark = gain + samples;
    const uint8_t* pixels = dark + samples;
    uint8_t* out = rows.data();
    for (ptrdiff_t i = 0; i < (linesOutermost ? lines : samples); ++i) {
        for (ptrdiff_t j = 0; j < (linesOutermost ? samples : lines); ++j) {
            const ptrdiff_t l = linesOutermost ? i : j;
            const ptrdiff_t s = linesOutermost ? j : i;
            // The product is formed before the shift and clamped only when stored: 164 above dark
            // with gain 255 gives 164 * 511 >> 8 = 327, stored as 255. A pixel below dark counts
            // as 0.
            const int value = std::max(pixels[l * samples + s] - dark[s], 0) * (256 + gain[s]) >> 8;
            out[turned ? (lines - l) * samples - 1 - s : (samples - 1 - s) * lines + l] =
                static_cast<uint8_t>(std::min(value, 255));
        }
    }
}

// Overwriting a file makes the file system wait for the disk, which would drown the difference.
const char* NewFile() {
    std::remove("out");
    return "out";
}

// Undoes the BMP's bottom-up order. The size comes from the header, at offsets 18 and 22, because
// cropping can change it. The width doubles as the stride, which fits rows without padding, as at
// widths of 1400, 864, 3508 and 2592.
Bytes RowsFromTheTop(const Bytes& bmp) {
    const ptrdiff_t width = Get(bmp, 18, 4);
    Bytes pixels;
    for (ptrdiff_t y = Get(bmp, 22, 4); y-- > 0;) {
        const auto row = bmp.begin() + kBmpHeader + y * width;
        pixels.insert(pixels.end(), row, row + width);
    }
    return pixels;
}

void BareLibjpeg(Bytes& pixels, uint32_t width) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    std::FILE* file = std::fopen(NewFile(), "wb");
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = pixels.size() / width;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 60, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (size_t y = 0; y < info.image_height; ++y) {
        JSAMPROW row = &pixels[y * width];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// A null memory selects the file output. NewFile runs only then, so a conversion to memory deletes
// nothing.
void Convert(const Bytes& raw, uint8_t type, Bytes* memory) {
    if (DOV_ConvertImage(0, raw.data(), type, memory ? memory->data() : nullptr,
                         memory ? nullptr : NewFile(), memory != nullptr) != 0)
        throw std::runtime_error("the conversion failed");
}

double PeakExtraBytes(const Bytes& raw, Bytes& bmp) {
    dov::bench::ResetHeapPeak();
    // Right after the reset the peak equals the bytes held, so raw and bmp are part of the
    // baseline. The result is the highest point of the four conversions, not their sum.
    const ptrdiff_t before = dov::bench::HeapPeak();
    Convert(raw, GRLIB_FILE_BMP, &bmp);
    for (const uint8_t type : {GRLIB_FILE_BMP, GRLIB_FILE_JPEG, GRLIB_FILE_TIFF_G4})
        Convert(raw, type, nullptr);
    if (dov::bench::HeapPeak() == before)
        throw std::runtime_error("the heap is not being watched");
    return static_cast<double>(dov::bench::HeapPeak() - before);
}

void Measure(const Case& page, dov::test::Goals& goals) {
    const Bytes raw = MakePage(page.sample);
    Bytes rows(static_cast<size_t>(page.sample.lines) * page.sample.samples);
    Bytes bmp(kBmpHeader + rows.size());
    double plain = INFINITY;
    for (const auto loop : page.turned
                               ? std::array{PlainLoop<true, true>, PlainLoop<true, false>}
                               : std::array{PlainLoop<false, true>, PlainLoop<false, false>})
        plain = std::min(plain, SecondsPerCall([&] { loop(raw, page.sample, rows); }));
    const double toBmp = SecondsPerCall([&] { Convert(raw, GRLIB_FILE_BMP, &bmp); });
    // The plain loop does not crop, so only uncropped pages can be compared, byte for byte. Both
    // buffers are filled by the timed calls above, so the check has to follow them.
    if (!page.sample.crop && !std::equal(rows.begin(), rows.end(), bmp.begin() + kBmpHeader))
        throw std::runtime_error("the library and the plain loop disagree");

    Bytes finished = RowsFromTheTop(bmp);
    // Writing a file takes the file system's time too, which drifts: the two are measured in turn,
    // three times, so that neither ratio's halves come from one moment alone.
    double bare = INFINITY;
    double toJpeg = INFINITY;
    for (int turn = 0; turn < 3; ++turn) {
        bare = std::min(bare, SecondsPerCall([&] { BareLibjpeg(finished, Get(bmp, 18, 4)); }));
        toJpeg = std::min(toJpeg, SecondsPerCall([&] { Convert(raw, GRLIB_FILE_JPEG, nullptr); }));
    }

    const std::string name = page.name;
    std::printf("%s: %.2f ms to a BMP, %.2f ms to a JPEG\n", page.name, 1000 * toBmp,
                1000 * toJpeg);
    goals.AtMost(name + ": BMP in memory / plain loop", toBmp / plain, 0.4);
    // Bare libjpeg gets finished pixels, so the margin is what the library may spend on shading,
    // placing and cropping: against 10 ms it may take 14.
    goals.AtMost(name + ": JPEG file / libjpeg alone", toJpeg / bare, 1.4);
    // Offset 34 holds the BMP's image size in bytes. At 1400 x 864 that is 1,209,600, so a
    // conversion may hold up to 2,419,200 bytes beyond the baseline.
    if (dov::bench::HeapWatched())
        goals.AtMost(name + ": peak extra memory / image",
                     PeakExtraBytes(raw, bmp) / Get(bmp, 34, 4), 2);
    else
        std::printf("%s: peak extra memory not measured: the heap cannot be watched here\n",
                    page.name);
}

} // namespace

int main() {
    // Becomes the current folder, where NewFile's "out" is written, so it has to outlive the
    // measurements.
    const dov::test::ScratchFolder folder;
    // A front of the larger size is turned a quarter; a window never is.
    const Case cases[] = {
        {"1400 x 864", {.lines = 1400, .samples = 864}, false},
        {"1400 x 864, cropped", {.lines = 1400, .samples = 864, .crop = true}, false},
        {"3508 x 2592", {.lines = 3508, .samples = 2592, .kind = 3}, false},
        {"3508 x 2592, turned", {.lines = 3508, .samples = 2592}, true},
        {"3508 x 2592, cropped and turned", {.lines = 3508, .samples = 2592, .crop = true}, true},
    };
    dov::test::Goals goals;
    for (const Case& page : cases)
        Measure(page, goals);
    return goals.exitCode();
}
