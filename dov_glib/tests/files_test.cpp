/*
 * Checks how the library loads, types, converts and saves BMP, JPEG, TIFF and raw scan images.
 * Helpers at the top make files with libtiff and libjpeg, or patch single fields of good ones, and
 * the tests load the bytes through a Handle and compare picture, resolution, type or error code.
 * Many tests also save the image and load it again. The helpers pass data through fixed file names
 * in the working directory, so tests that run at the same time need directories of their own.
 */
#include "helpers.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <tiffio.h>

namespace dov::glib::tests {
namespace {

// The defaults make an intact little-endian group 4 file, and each test changes just the fields it
// is about.
struct TiffOptions {
    // For libtiff the letter after the w is the byte order: l is little-endian and b big-endian,
    // so "wb" does not mean binary here. The helpers that patch a directory read it as
    // little-endian and need "wl".
    const char* mode = "wl";
    int compression = COMPRESSION_CCITTFAX4;
    int photometric = PHOTOMETRIC_MINISWHITE;
    int fillOrder = FILLORDER_MSB2LSB; // 0 for no tag
    int rowsPerStrip = 100;
    // Not a whole number on purpose: the library cuts it to 199, which shows that dots per inch
    // are truncated and not rounded.
    float xResolution = 199.9F;
    float yResolution = 0;  // 0 for no tag
    int resolutionUnit = 0; // 0 for no tag
    int orientation = 0;    // 0 for no tag
    // Entries 0 and 1 of a colour map: red, green, blue each.
    std::optional<std::array<uint16_t, 6>> colorMap;
    const char* software = nullptr;
    const Bytes* codedStrip = nullptr; // written as it stands in place of the picture's rows
};

// The picture's rows must be packed as libtiff expects them, TIFFScanlineSize bytes each and
// without further padding. Each call overwrites made.tif.
Bytes ToTiff(Picture picture, const TiffOptions& options = {}) {
    TIFF* tiff = TIFFOpen("made.tif", options.mode);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bits);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, options.compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, options.photometric);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, options.rowsPerStrip);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, options.xResolution);
    if (options.yResolution != 0)
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, options.yResolution);
    // Zero leaves the tag out of the file altogether, which is how the tests get a TIFF without a
    // fill order or a resolution unit.
    for (const auto& [tag, value] : {std::pair{TIFFTAG_FILLORDER, options.fillOrder},
                                     {TIFFTAG_RESOLUTIONUNIT, options.resolutionUnit},
                                     {TIFFTAG_ORIENTATION, options.orientation}})
        if (value != 0)
            TIFFSetField(tiff, tag, value);
    if (options.colorMap) {
        // The option lists whole colours, red, green and blue of entry 0 and then of entry 1,
        // while libtiff wants one array for each channel. Hence red takes items 0 and 3.
        const auto& map = *options.colorMap;
        const uint16_t red[] = {map[0], map[3]};
        const uint16_t green[] = {map[1], map[4]};
        const uint16_t blue[] = {map[2], map[5]};
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red, green, blue);
    }
    if (options.software != nullptr)
        TIFFSetField(tiff, TIFFTAG_SOFTWARE, options.software);
    // A raw strip bypasses libtiff's encoder, so it may hold codes that the encoder would not
    // produce. The picture then supplies only the size and depth, and its pixels may be empty.
    if (options.codedStrip != nullptr)
        TIFFWriteRawStrip(tiff, 0, const_cast<uint8_t*>(options.codedStrip->data()),
                          static_cast<tmsize_t>(options.codedStrip->size()));
    for (int y = 0; options.codedStrip == nullptr && y < picture.height; ++y)
        TIFFWriteScanline(tiff, &picture.pixels[y * TIFFScanlineSize(tiff)], y, 0);
    // Closing writes out the directory, so the file can be read back only after this.
    TIFFClose(tiff);
    return ReadBytes("made.tif");
}

// Where a little-endian file with one directory has its entry for `tag`.
size_t TiffEntry(const Bytes& tiff, uint32_t tag) {
    // Bytes 4 to 7 of the file hold the directory's offset. The directory starts with a 2-byte
    // count, and each entry takes 12 bytes: tag 2, type 2, count 4, and 4 for the value or its
    // offset. The tag must be present, since the loop ends only on a match.
    size_t entry = Get(tiff, 4, 4) + 2;
    while (Get(tiff, entry, 2) != tag)
        entry += 12;
    return entry;
}

Bytes WithTiffTag(const Bytes& tiff, uint32_t tag, uint32_t value) {
    // The type becomes LONG so that all four value bytes count; a SHORT would use just two of
    // them. The entry's count stays as it was, so this suits tags with a single value.
    const size_t entry = TiffEntry(tiff, tag);
    return Patched(Patched(tiff, entry + 2, 2, TIFF_LONG), entry + 8, 4, value);
}

// The strip lists cut to their first entry, as if the image were one strip.
Bytes WithOneStripEntry(Bytes tiff) {
    for (const uint32_t tag : {TIFFTAG_STRIPOFFSETS, TIFFTAG_STRIPBYTECOUNTS}) {
        const size_t entry = TiffEntry(tiff, tag);
        const int valueSize = Get(tiff, entry + 2, 2) == TIFF_SHORT ? 2 : 4;
        // A list too long for the entry's four value bytes lies elsewhere, and the entry holds its
        // offset. Four strips take at least 8 bytes, so this follows the offset. Once the count is
        // 1, the first value has to move into the entry itself.
        const uint32_t first = Get(tiff, Get(tiff, entry + 8, 4), valueSize);
        Put(tiff, entry + 2, 2, TIFF_LONG);
        Put(tiff, entry + 4, 4, 1);
        Put(tiff, entry + 8, 4, first);
    }
    return tiff;
}

// Strip `strip`'s entry in the byte count list replaced.
Bytes WithStripByteCount(Bytes tiff, uint32_t strip, uint32_t count) {
    const size_t entry = TiffEntry(tiff, TIFFTAG_STRIPBYTECOUNTS);
    const int valueSize = Get(tiff, entry + 2, 2) == TIFF_SHORT ? 2 : 4;
    // The list must lie outside the entry, so the file needs more strips than fit in four bytes.
    // For strip 5 of a SHORT list the value is 10 bytes into it.
    Put(tiff, Get(tiff, entry + 8, 4) + strip * valueSize, valueSize, count);
    return tiff;
}

// Two entries of the directory exchanged, so that the tags are no longer in order.
Bytes WithEntriesExchanged(Bytes tiff, int first, int second) {
    // Positions count from 0 and skip the directory's 2-byte count. Only the 12-byte entries move,
    // so offsets stored in them stay valid.
    const size_t entries = Get(tiff, 4, 4) + 2;
    std::swap_ranges(tiff.begin() + entries + 12 * first, tiff.begin() + entries + 12 * first + 12,
                     tiff.begin() + entries + 12 * second);
    return tiff;
}

// A tag's count of values replaced.
Bytes WithValueCount(const Bytes& tiff, uint32_t tag, uint32_t count) {
    return Patched(tiff, TiffEntry(tiff, tag) + 4, 4, count);
}

// The last entry of the directory renamed to a private tag that no reader knows.
Bytes WithPrivateTag(const Bytes& tiff) {
    // With n entries the last is number n - 1. Its tag is the highest one, so renaming it to 65000
    // keeps the tags in ascending order and tests nothing but the unknown tag.
    const size_t directory = Get(tiff, 4, 4);
    return Patched(tiff, directory + 2 + 12 * (Get(tiff, directory, 2) - 1), 2, 65000);
}

struct JfifDensity {
    int unit;
    int x;
    int y;
};

// Written with libjpeg's own defaults apart from the density.
Bytes ToJpeg(const Picture& picture, JfifDensity density) {
    // Takes 8-bit grey only, with rows of exactly width bytes. The standard error manager ends the
    // process on an error, so the picture has to be one that libjpeg accepts.
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    // A null buffer of size 0 makes libjpeg allocate the memory itself. The caller owns it
    // afterwards, hence the copy and the free at the end.
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &memory, &size);
    jpeg.image_width = picture.width;
    jpeg.image_height = picture.height;
    jpeg.input_components = 1;
    jpeg.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&jpeg);
    // The density must be set after jpeg_set_defaults, which resets it to a bare 1 to 1 ratio.
    jpeg.density_unit = density.unit;
    jpeg.X_density = density.x;
    jpeg.Y_density = density.y;
    jpeg_start_compress(&jpeg, TRUE);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = const_cast<JSAMPROW>(&picture.pixels[y * picture.width]);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    Bytes bytes(memory, memory + size);
    std::free(memory);
    return bytes;
}

// Loads the source through a temporary handle and returns what the library saves from it. A failed
// save is reported here, but the file's bytes are still read.
Bytes Saved(const Bytes& source, GRLIB_FILE_TYPE type) {
    EXPECT_EQ(GRLIB_SaveBitMap(Handle(source), type, "saved"), 0);
    return ReadBytes("saved");
}

size_t FindMarker(const Bytes& jpeg, uint8_t code) {
    // Gives the position of the marker's 0xFF, or the file's size if the marker is absent. Coded
    // data cannot match by chance, because JPEG follows each 0xFF in it with a zero byte.
    const Bytes marker{0xFF, code};
    return std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end()) - jpeg.begin();
}

// The codes of the warnings that libjpeg gives when it decodes a file through stdio; -1 for an
// error.
std::vector<int> JpegWarnings(const Bytes& jpeg) {
    // Derives from libjpeg's own structure, so the callbacks can cast the err pointer back and
    // reach the list and the jump target without globals.
    struct Errors : jpeg_error_mgr {
        std::vector<int> warnings;
        std::jmp_buf escape;
    };
    WriteBytes("warned.jpg", jpeg);
    std::FILE* file = std::fopen("warned.jpg", "rb");
    Errors errors;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors);
    errors.emit_message = [](j_common_ptr common, int level) {
        // A negative level marks a warning about corrupt data; the others are trace messages.
        // libjpeg carries on after a warning, so one file can add several codes.
        if (level < 0)
            static_cast<Errors*>(common->err)->warnings.push_back(common->err->msg_code);
    };
    // libjpeg requires that error_exit does not return, so it jumps back to the setjmp below,
    // which then takes the else branch.
    errors.error_exit = [](j_common_ptr common) {
        std::longjmp(static_cast<Errors*>(common->err)->escape, 1);
    };
    if (setjmp(errors.escape) == 0) {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // The output size is known only after jpeg_start_decompress, so the row cannot be made any
        // earlier.
        Bytes row(info.output_width * info.output_components);
        JSAMPROW rows[] = {row.data()};
        // Each row has to be read even though the pixels are dropped, because the warnings come up
        // while the data is decoded.
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows, 1);
        jpeg_finish_decompress(&info);
    } else {
        errors.warnings.push_back(-1);
    }
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return errors.warnings;
}

// The file with sixteen 1 bits, a code that no Huffman table has, at the first place in its coded
// data where libjpeg warns of that and nothing else.
Bytes WithBadHuffmanCode(const Bytes& jpeg) {
    const size_t scan = FindMarker(jpeg, 0xDA) + 2;
    // The two bytes after the marker are the header's length, high byte first and counting
    // themselves, so adding it to their position gives the first coded byte.
    const size_t data = scan + (size_t{jpeg[scan]} << 8 | jpeg[scan + 1]);
    // Each try overwrites four bytes and the next starts 11 bytes further on: at 16, 27, 38 and so
    // on after the start of the data. The end marker is kept out of reach.
    for (size_t at = data + 16; at + 8 < FindMarker(jpeg, 0xD9); at += 7) {
        Bytes bad = jpeg;
        // In coded data 0xFF 0x00 stands for a single byte of 255, so these four bytes are the
        // sixteen 1 bits. Without the zeros libjpeg would see a marker.
        for (const uint8_t byte : {0xFF, 0x00, 0xFF, 0x00})
            bad[at++] = byte;
        // The list must hold this one warning and no other. A damaged place often causes further
        // warnings, and then the test could not tell which of them made the library refuse the
        // file.
        if (JpegWarnings(bad) == std::vector{int{JWRN_HUFF_BAD_CODE}})
            return bad;
    }
    ADD_FAILURE() << "no place for a bad code";
    return jpeg;
}

// Drops bytes from the end; count must not exceed the size.
Bytes Cut(Bytes bytes, size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

TEST(Bmp, LoadsAlignedAndSavesTheSameBytesToFileAndMemory) {
    // Widths that fill a row of whole 32-bit words and widths that do not, at 1, 8 and 24 bits.
    for (const Picture& picture : {Noise(100, 3, 1), Noise(7, 5), Noise(8, 1), Noise(6, 2, 24)}) {
        const Bytes file = ToBmp(picture, 7874, 3939);
        const Handle handle(file);
        EXPECT_EQ(handle.dpi(), std::pair(200, 100));
        // The pixels per metre come back as they were loaded: 7874 stays 7874, although the
        // library itself writes 7876 for 200 dpi.
        EXPECT_EQ(handle.bmp(), ToBmp(Aligned(picture), 7874, 3939));
        EXPECT_EQ(Saved(file, GRLIB_FILE_BMP), handle.bmp());
    }
}

// Other programs round, and write 7874 for 200 dpi. This library truncates and adds 2: 7876.
TEST(Bmp, PixelsPerMetreGiveTheNearestDpi) {
    const Picture grey = Noise(8, 2);
    for (int dpi = 1; dpi <= 1200; ++dpi) {
        // At 200 dpi this is 7874 and the library's own figure 7876; both must read as 200. At 1
        // dpi they are 39 and 41, or 0.99 and 1.04 dpi.
        const auto theirs = static_cast<int>(std::lround(dpi / 0.0254));
        const int ours = static_cast<int>(dpi / 25.4 * 1000) + 2;
        ASSERT_EQ(Handle(ToBmp(grey, theirs, ours)).dpi(), std::pair(dpi, dpi)) << theirs;
    }
    // Zero and negative values both count as no resolution.
    EXPECT_EQ(Handle(ToBmp(grey, 0, -7874)).dpi(), std::pair(0, 0));

    const Bytes bmp = ToBmp(grey, 7874, 11811);
    const Bytes jpeg = Saved(bmp, GRLIB_FILE_JPEG);
    // Bytes 13 to 17 of a JFIF file are the density unit and the two densities, high byte first.
    // Unit 1 is dots per inch, 0 and 200 make 200, and 1 and 44 make 256 + 44 = 300.
    EXPECT_EQ(Bytes(jpeg.begin() + 13, jpeg.begin() + 18), (Bytes{1, 0, 200, 1, 44}));
    EXPECT_EQ(Handle(Saved(bmp, GRLIB_FILE_TIFF_G4)).dpi(), std::pair(200, 300));
}

TEST(Bmp, ADecodedImageGetsTheGreyRampAndItsResolution) {
    // Cut to whole pixels per metre and with 2 added, 200 dpi becomes 7874 + 2 = 7876 and 300 dpi
    // 11811 + 2 = 11813.
    const Bytes raw = Make(QoSample{.dpiX = 200, .dpiY = 300});
    EXPECT_EQ(ConvertToBmp(raw), ToBmp(PlainQo(raw), 7876, 11813));
}

TEST(Bmp, ThePaletteFollowsALongerHeader) {
    Bytes file = ToBmp(Noise(8, 2));
    // Grows the 40-byte info header to 124 bytes by putting 84 filler bytes before the palette. A
    // loader that looked for the palette at a fixed offset of 54 would take the filler for grey
    // levels.
    file.insert(file.begin() + 54, 84, 0x77);
    // Both fields have to follow: the header size at offset 14, and at offset 10 the start of the
    // pixels, which was 54 + 4 * 256 = 1078.
    file = Patched(Patched(file, 14, 4, 124), 10, 4, 1078 + 84);
    EXPECT_EQ(Handle(file).bmp(), ToBmp(Noise(8, 2)));
}

TEST(Jpeg, KeepsPictureAndResolution) {
    for (const int channels : {1, 3}) {
        Picture slope{32, 16, 8 * channels};
        // A gentle slope that JPEG keeps almost unchanged, with channels 80 apart so that swapped
        // ones would show. The largest value is 31 + 30 + 160 = 221, so no byte wraps.
        for (int i = 0; i < 32 * 16 * channels; ++i)
            slope.pixels.push_back(i / channels % 32 + i / channels / 32 * 2 + i % channels * 80);
        const Bytes jpeg = Saved(ToBmp(slope, 7876, 3939), GRLIB_FILE_JPEG);
        EXPECT_EQ(Bytes(jpeg.begin() + 13, jpeg.begin() + 18), (Bytes{1, 0, 200, 0, 100}));

        const Handle loaded(jpeg);
        EXPECT_EQ(loaded.dpi(), std::pair(200, 100));
        const Bytes pixels = loaded.picture().pixels;
        ASSERT_EQ(pixels.size(), slope.pixels.size());
        // JPEG is lossy, so each sample may be off by up to 6. The channels lie much further apart
        // than that.
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_NEAR(pixels[i], slope.pixels[i], 6);
    }
}

// A JFIF file counts its density in dots per inch (1) or per centimetre (2), or gives only the
// ratio of its pixels' width and height (0).
TEST(Jpeg, TheDensityUnitIsRead) {
    // 79 and 118 dots per centimetre are 200.66 and 299.72 dpi, 39 and 40 are 99.06 and 101.6.
    const std::pair<JfifDensity, std::pair<int, int>> cases[] = {
        {{1, 200, 100}, {200, 100}}, {{2, 79, 118}, {201, 300}}, {{2, 39, 40}, {99, 102}},
        {{0, 1, 1}, {0, 0}},         {{0, 3, 2}, {0, 0}},
    };
    const Picture grey = Noise(16, 8);
    for (const auto& [density, dpi] : cases) {
        const Handle handle(ToJpeg(grey, density));
        EXPECT_EQ(handle.dpi(), dpi) << density.unit << ' ' << density.x;
        // Saving again must give the same dpi whatever unit the source used, and an unknown
        // resolution must stay unknown.
        EXPECT_EQ(Handle(Saved(ToJpeg(grey, density), GRLIB_FILE_JPEG)).dpi(), dpi);
    }
}

TEST(Jpeg, QualityComesFromTheHandleOrTheDefault) {
    // The first quantiser is 16 at quality 50, and scales with it.
    const auto quantiser = [] {
        const Bytes jpeg = ReadBytes("q.jpg");
        // After the marker's two bytes come a 2-byte length and one byte for precision and table
        // number, so the first quantiser is at offset 5.
        return jpeg.at(FindMarker(jpeg, 0xDB) + 5);
    };
    const auto quantiserOf = [&](GRLIB_HANDLE handle) {
        EXPECT_EQ(GRLIB_SaveBitMap(handle, GRLIB_FILE_JPEG, "q.jpg"), 0);
        return quantiser();
    };
    const Bytes raw = Make(QoSample{});
    const Handle older(raw);
    GRLIB_PARAMS params{8, 50};
    ASSERT_EQ(GRLIB_SetParams(&params), 0);
    // The older handle keeps the quality it was made with. 13 is what libjpeg gives at quality 60,
    // 80 % of 16 rounded, while a handle made after GRLIB_SetParams gets 50 and so 16.
    EXPECT_EQ(quantiserOf(older), 13);
    EXPECT_EQ(quantiserOf(Handle(raw)), 16);
    ASSERT_EQ(ConvertToFile(raw, GRLIB_FILE_JPEG_ALT, "q.jpg"), 0);
    EXPECT_EQ(quantiser(), 16);

    // 80 is the quantiser at quality 10, not 5, so low values are raised to 10. It is read from a
    // copy, which shows that GRLIB_CopyBitMap carries the quality along.
    GRLIB_SetJpgQuality(older, 5, 200);
    EXPECT_EQ(quantiserOf(Handle(GRLIB_CopyBitMap(older))), 80);
    // 200 acts as quality 100, where the quantiser has its minimum of 1. Both results follow the
    // first of the two numbers; the second has no effect on this grey image.
    GRLIB_SetJpgQuality(older, 200, 5);
    EXPECT_EQ(quantiserOf(older), 1);

    // With 10 as the last argument the given quality 25 counts and doubles the quantiser to 32.
    // With 9, below, it is ignored and the current default of 50 applies.
    ASSERT_EQ(VBGL_MergeBitMap("loaded", "loaded", "q.jpg", 0, GRLIB_FILE_JPEG, 25, 10), 0);
    EXPECT_EQ(quantiser(), 32);
    ASSERT_EQ(VBGL_MergeBitMap("loaded", "loaded", "q.jpg", 0, GRLIB_FILE_JPEG, 25, 9), 0);
    EXPECT_EQ(quantiser(), 16);
    // The parameters outlive the test, so the default goes back to 60 for those that follow.
    params.jpegQuality = 60;
    GRLIB_SetParams(&params);
}

TEST(Tiff, LoadsEveryByteOrderBitOrderAndStripLayout) {
    const Picture picture = Noise(100, 11, 1);
    // Covers both byte orders and both bit orders, plain and fax-coded data, and the 11 rows in
    // one strip or, at 4 rows each, in three.
    for (const TiffOptions& options :
         {TiffOptions{},
          {.mode = "wb"},
          {.fillOrder = FILLORDER_LSB2MSB},
          {.compression = COMPRESSION_NONE, .fillOrder = FILLORDER_LSB2MSB},
          {.compression = COMPRESSION_CCITTFAX3, .rowsPerStrip = 4}}) {
        const Handle handle(ToTiff(picture, options));
        EXPECT_EQ(handle.picture(), Aligned(picture));
        // 199.9 is cut to 199, and the missing vertical resolution reads as 0 instead of being
        // copied from the horizontal one.
        EXPECT_EQ(handle.dpi(), std::pair(199, 0));
    }
    // libtiff warns of a tag that it does not know, which does no harm.
    EXPECT_EQ(Handle(WithPrivateTag(ToTiff(picture))).picture(), Aligned(picture));
    // With MINISBLACK a 0 bit is black, so the inverted bits must load as the same picture.
    Picture negative = picture;
    for (uint8_t& byte : negative.pixels)
        byte = ~byte;
    EXPECT_EQ(Handle(ToTiff(negative, {.photometric = PHOTOMETRIC_MINISBLACK})).picture(),
              Aligned(picture));
}

TEST(Tiff, TheResolutionUnitIsRead) {
    const Picture picture = Noise(64, 4, 1);
    // Values per centimetre are rounded: 78.74 * 2.54 is just below 200 and still gives 200.
    // Values per inch are truncated, so 200.9 gives 200. RESUNIT_NONE leaves only a ratio, which
    // reads as no resolution.
    const std::pair<TiffOptions, std::pair<int, int>> cases[] = {
        {{.xResolution = 200, .yResolution = 100, .resolutionUnit = RESUNIT_INCH}, {200, 100}},
        {{.xResolution = 78.74F, .yResolution = 39.37F, .resolutionUnit = RESUNIT_CENTIMETER},
         {200, 100}},
        {{.xResolution = 118.11F, .yResolution = 78.8F, .resolutionUnit = RESUNIT_CENTIMETER},
         {300, 200}},
        {{.xResolution = 200, .yResolution = 200, .resolutionUnit = RESUNIT_NONE}, {0, 0}},
        {{.xResolution = 200.9F, .yResolution = 100}, {200, 100}}, // inches, as stored
    };
    for (const auto& [options, dpi] : cases) {
        const Bytes tiff = ToTiff(picture, options);
        EXPECT_EQ(Handle(tiff).dpi(), dpi) << options.xResolution;
        EXPECT_EQ(Handle(Saved(tiff, GRLIB_FILE_TIFF_G4)).dpi(), dpi);
    }
}

// Neither side is a whole number of bytes.
constexpr int kStoredWidth = 45;
constexpr int kStoredHeight = 37;
// 45 pixels round up to 6 bytes, the last of which holds just 5 of them.
constexpr int kStoredRowBytes = (kStoredWidth + 7) / 8;

// Where the pixel in row r, column c of what the file stores is seen, as column and row of the
// picture. Row 0 is the picture's top, bottom, left or right side, and column 0 its left, right,
// top or bottom side.
std::pair<int, int> PlaceOf(int orientation, int r, int c) {
    const int fromRight = kStoredWidth - 1 - c;
    const int fromBottom = kStoredHeight - 1 - r;
    // Orientations 5 to 8 exchange the axes, so the picture seen is 37 wide and 45 high. In
    // orientation 6, for example, the first stored pixel gives {36, 0}, the upper right corner.
    switch (orientation) {
    case 1: return {c, r};                  // top, left
    case 2: return {fromRight, r};          // top, right
    case 3: return {fromRight, fromBottom}; // bottom, right
    case 4: return {c, fromBottom};         // bottom, left
    case 5: return {r, c};                  // left, top
    case 6: return {fromBottom, c};         // right, top
    case 7: return {fromBottom, fromRight}; // right, bottom
    default: return {r, fromRight};         // left, bottom
    }
}

TEST(Tiff, EachOrientationIsTurnedUpright) {
    // Reads one pixel from rows padded to whole bytes, the leftmost pixel in the highest bit.
    const auto bit = [](const Picture& picture, int x, int y) {
        return picture.pixels[y * ((picture.width + 7) / 8) + x / 8] >> (7 - x % 8) & 1;
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const bool turned = orientation >= 5;
        // The expected picture is the random one, and the stored one is derived from it. When the
        // axes are exchanged its sides must be exchanged too, or PlaceOf would point outside it.
        const Picture upright =
            turned ? Noise(kStoredHeight, kStoredWidth, 1) : Noise(kStoredWidth, kStoredHeight, 1);
        Picture stored{kStoredWidth, kStoredHeight, 1, Bytes(kStoredRowBytes * kStoredHeight)};
        for (int r = 0; r < kStoredHeight; ++r)
            for (int c = 0; c < kStoredWidth; ++c) {
                const auto [x, y] = PlaceOf(orientation, r, c);
                // The stored picture starts as zeros and each of its pixels is visited once, so an
                // OR is enough to set the bits.
                stored.pixels[r * kStoredRowBytes + c / 8] |= bit(upright, x, y) << (7 - c % 8);
            }
        const Handle handle(ToTiff(stored, {.yResolution = 100, .orientation = orientation}));
        EXPECT_EQ(handle.picture(), Aligned(upright)) << orientation;
        // The file stores 199.9 across and 100 down. A quarter turn has to exchange these along
        // with the sides.
        EXPECT_EQ(handle.dpi(), turned ? std::pair(100, 199) : std::pair(199, 100)) << orientation;
    }
}

TEST(Tiff, GreyIsThresholdedOnACopy) {
    // 33 scan lines give a picture 33 pixels wide, one more than a multiple of 32, so any trimming
    // for the file would show in the width checked at the end.
    const Bytes raw = Make(QrSample{.lines = 33, .dpiY = 100});
    const Handle grey;
    ASSERT_EQ(GRLIB_ConvertQRtoBitMap(grey, raw.data()), 0);
    // The reference is thresholded by an explicit call on a copy, so the grey image itself is
    // still untouched when it is saved.
    const Handle bilevel(GRLIB_CopyBitMap(grey));
    ASSERT_EQ(GRLIB_Convert8GS2BW(bilevel), 0);

    // Handle, file type and the compression number expected in the TIFF tag, 3 or 4 for the fax
    // group. Type 8 gets the bilevel image because it takes no grey one.
    for (const auto& [handle, type, compression] :
         {std::tuple<int, int, int>{grey, 6, 3}, {grey, 7, 4}, {bilevel, 8, 4}}) {
        ASSERT_EQ(GRLIB_SaveBitMap(handle, type, "out.tif"), 0);
        EXPECT_EQ(Handle(ReadBytes("out.tif")).bmp(), bilevel.bmp());
        TIFF* tiff = TIFFOpen("out.tif", "r");
        uint16_t found = 0;
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &found);
        EXPECT_EQ(found, compression);
        // The whole picture goes into one strip.
        EXPECT_EQ(TIFFNumberOfStrips(tiff), 1U);
        TIFFClose(tiff);
    }
    int32_t width = 0;
    int32_t bits = 0;
    // Saving thresholded the picture for the file only: the handle still has 8 bits and its full
    // width.
    GRLIB_GetBitMapDimension(grey, &width, nullptr, &bits, nullptr);
    EXPECT_EQ(std::pair(width, bits), std::pair(33, 8));
}

TEST(Load, TellsTheTypeByContent) {
    const Bytes grey = ToBmp(Noise(32, 4));
    const Bytes color = ToBmp(Noise(32, 4, 24));
    // A BMP counts as grey only with an unbroken grey ramp. Patching one byte of its last palette
    // entry, at 54 + 4 * 255, is enough to make it colour, and 1-bit files count as colour too.
    const std::pair<Bytes, int> files[] = {
        {grey, GRLIB_TYPE_BMP},
        {Patched(grey, 54 + 4 * 255, 1, 0), GRLIB_TYPE_BMP_COLOR},
        {ToBmp(Noise(32, 4, 1)), GRLIB_TYPE_BMP_COLOR},
        {color, GRLIB_TYPE_BMP_COLOR},
        {Saved(grey, GRLIB_FILE_JPEG), GRLIB_TYPE_JPEG_GREY},
        {Saved(color, GRLIB_FILE_JPEG), GRLIB_TYPE_JPEG_COLOR},
        {Saved(grey, GRLIB_FILE_TIFF_G4), GRLIB_TYPE_TIFF},
        {Make(QrSample{.bits = 4}), GRLIB_TYPE_QR_GREY},
        {Make(QrSample{.colorMode = 2}), GRLIB_TYPE_QR_COLOR},
        {Make(QoSample{}), GRLIB_TYPE_QO_GREY},
        {Make(QoSample{.type = 2}), GRLIB_TYPE_QR_COLOR},
        {MakeQc(Make(QoSample{}), Make(QoSample{})), GRLIB_TYPE_QO_GREY},
    };
    for (const auto& [file, type] : files)
        EXPECT_EQ(TypeOf(file), type);

    // Telling the type must not need write access. The file still holds the last case, a pair of
    // grey images.
    std::filesystem::permissions("typed", std::filesystem::perms::owner_read);
    EXPECT_EQ(TypeOf("typed"), GRLIB_TYPE_QO_GREY);
    // Write access is given back so that the file can be overwritten again.
    std::filesystem::permissions("typed", std::filesystem::perms::owner_all);
    EXPECT_EQ(TypeOf("missing"), GRLIB_ERR_OPEN);
}

TEST(Load, ABadFileGivesItsCodeQuietlyAndLeavesNoImage) {
    const Bytes bmp = ToBmp(Noise(32, 32));
    const Bytes jpeg = Saved(bmp, GRLIB_FILE_JPEG);
    const Bytes tiff = ToTiff(Noise(64, 20, 1));
    const Bytes qr = Make(QrSample{});
    const Bytes qo = Make(QoSample{});
    const Bytes qc = MakeQc(qo, qo);
    // The frame header's height and width follow the marker, a 2-byte length and a precision byte,
    // high byte first. The patch at jpegSize + 1 therefore changes the height's low byte, from 32
    // to 64.
    const size_t jpegSize = FindMarker(jpeg, 0xC0) + 5;
    struct Case {
        const char* what;
        Bytes file;
        int code;
    };
    // Most cases change a single field of a good file, so that only one check can refuse it. The
    // extreme sizes aim at arithmetic: in "QO size wraps", 65536 * 65536 is 2^32, which is 0 in 32
    // bits and would pass for an image that fits its file. The turned TIFF is 64 by 70000 as
    // stored, so it gets too wide only after its orientation is applied.
    const Case cases[] = {
        {"too short to tell", Bytes(23, 'B'), GRLIB_ERR_READ},
        {"unknown", Bytes(100, 'x'), GRLIB_ERR_BAD_MAGIC},
        {"BMP cut", Cut(bmp, 1), GRLIB_ERR_READ},
        {"BMP data far away", Patched(bmp, 10, 4, 0xFFFFFFF0), GRLIB_ERR_READ},
        {"BMP huge", Patched(Patched(bmp, 18, 4, INT32_MAX), 22, 4, INT32_MAX), GRLIB_ERR_READ},
        {"BMP no width", Patched(bmp, 18, 4, 0), GRLIB_ERR_BAD_FORMAT},
        {"BMP top-down", Patched(bmp, 22, 4, -32), GRLIB_ERR_BAD_FORMAT},
        {"BMP 4 bits", Patched(bmp, 28, 2, 4), GRLIB_ERR_BAD_FORMAT},
        {"BMP compressed", Patched(bmp, 30, 4, 1), GRLIB_ERR_BAD_FORMAT},
        {"JPEG cut", Cut(jpeg, 100), GRLIB_ERR_READ},
        {"JPEG higher than its data", Patched(jpeg, jpegSize + 1, 1, 64), GRLIB_ERR_READ},
        {"JPEG huge", Patched(jpeg, jpegSize, 4, 0x00F000F0), GRLIB_ERR_READ},
        {"JPEG no size", Patched(jpeg, jpegSize, 4, 0), GRLIB_ERR_READ},
        {"TIFF no directory", Patched(tiff, 4, 4, 1 << 20), GRLIB_ERR_READ},
        {"TIFF cut in its last values", Cut(tiff, 10), GRLIB_ERR_READ},
        {"TIFF one strip entry for four",
         WithOneStripEntry(ToTiff(Noise(64, 16, 1), {.rowsPerStrip = 4})), GRLIB_ERR_READ},
        {"TIFF one strip entry for four, plain",
         WithOneStripEntry(
             ToTiff(Noise(64, 16, 1), {.compression = COMPRESSION_NONE, .rowsPerStrip = 4})),
         GRLIB_ERR_READ},
        {"TIFF strip of 2^32 - 1 bytes",
         WithTiffTag(ToTiff(Noise(64, 20, 1), {.compression = COMPRESSION_NONE}),
                     TIFFTAG_STRIPBYTECOUNTS, UINT32_MAX),
         GRLIB_ERR_READ},
        {"TIFF orientation 9",
         WithTiffTag(ToTiff(Noise(64, 2, 1), {.orientation = 1}), TIFFTAG_ORIENTATION, 9),
         GRLIB_ERR_READ},
        {"TIFF no fill order", ToTiff(Noise(64, 2, 1), {.fillOrder = 0}), GRLIB_ERR_READ},
        {"TIFF grey", ToTiff(Noise(8, 2), {.compression = COMPRESSION_NONE}), GRLIB_ERR_BAD_FORMAT},
        {"TIFF strip far away", WithTiffTag(tiff, TIFFTAG_STRIPOFFSETS, 1 << 20), GRLIB_ERR_READ},
        {"TIFF strip cut", WithTiffTag(tiff, TIFFTAG_STRIPBYTECOUNTS, 100), GRLIB_ERR_READ},
        {"TIFF huge", WithTiffTag(tiff, TIFFTAG_IMAGEWIDTH, 1 << 29), GRLIB_ERR_BAD_FORMAT},
        {"TIFF over 65 535 pixels across once turned",
         ToTiff(Picture{64, 70000, 1, Bytes(8 * 70000)}, {.rowsPerStrip = 70000, .orientation = 6}),
         GRLIB_ERR_BAD_FORMAT},
        {"QR cut", Cut(qr, 1), GRLIB_ERR_READ},
        {"QR 4-bit cut", Cut(Make(QrSample{.bits = 4}), 1), GRLIB_ERR_READ},
        {"QR no lines", Patched(qr, 6, 2, 0), GRLIB_ERR_BAD_HANDLE},
        {"QO cut", Cut(qo, 1), GRLIB_ERR_READ},
        {"QO size wraps", Patched(Patched(qo, 12, 4, 1 << 16), 16, 4, 1 << 16), GRLIB_ERR_READ},
        {"QO offset wraps", Patched(qo, 28, 4, -100), GRLIB_ERR_READ},
        {"QO pixels on the calibration", Patched(qo, 28, 4, 40), GRLIB_ERR_BAD_HANDLE},
        {"QO version", Patched(qo, 3, 1, 7), GRLIB_ERR_BAD_HANDLE},
        {"QO layout", Patched(qo, 4, 1, 1), GRLIB_ERR_BAD_HANDLE},
        {"QO border", Patched(qo, 5, 1, 2), GRLIB_ERR_BAD_HANDLE},
        {"QO kind", Patched(qo, 6, 1, 0), GRLIB_ERR_BAD_HANDLE},
        {"QO setting", Patched(qo, 8, 1, 3), GRLIB_ERR_BAD_HANDLE},
        {"QO five planes", Patched(qo, 9, 1, 7), GRLIB_ERR_BAD_HANDLE},
        {"QO shading", Patched(qo, 24, 1, 7), GRLIB_ERR_BAD_HANDLE},
        {"QO brightness", Patched(qo, 25, 1, -101), GRLIB_ERR_BAD_HANDLE},
        {"QC cut", Cut(qc, 1), GRLIB_ERR_READ},
        {"QC version", Patched(qc, 2, 1, 2), GRLIB_ERR_BAD_MAGIC},
        {"QC 16 bits", Patched(qc, 16, 4, 16), GRLIB_ERR_BAD_MAGIC},
        {"QC image far away", Patched(qc, 60, 4, -8), DOV_CONV_ERR_FAILED},
        {"QC image cut", MakeQc(qo, Cut(qo, 1)), DOV_CONV_ERR_FAILED},
        {"QC sizes differ", MakeQc(qo, Make(QoSample{.lines = 44})), GRLIB_ERR_BAD_HANDLE},
        {"QC depths differ", MakeQc(qo, Make(QoSample{.type = 2})), GRLIB_ERR_BAD_HANDLE},
    };
    // libjpeg and libtiff print their messages to stderr by default. The library has to keep them
    // quiet, so the captured text must be empty at the end.
    testing::internal::CaptureStderr();
    for (const Case& bad : cases) {
        // The handle starts with a valid image, so the check below proves that a failed load
        // removes the old one.
        const Handle handle(bmp);
        EXPECT_EQ(handle.load(bad.file), bad.code) << bad.what;
        EXPECT_FALSE(handle.hasImage()) << bad.what;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

Picture Inverted(Picture picture) {
    // Flips padding bits as well, so it suits rows that fill whole bytes.
    for (uint8_t& byte : picture.pixels)
        byte = static_cast<uint8_t>(~byte);
    return picture;
}

// 1 bit, as wide as the longest run that a fax code has, rows of runs of every length: one row for
// each length, both colours in turn, a row that begins black and changes at every pixel, and random
// rows.
Picture EveryRunLength() {
    constexpr int kWidth = 2624;
    Picture picture{kWidth, 0, 1};
    // Asks nextRun for one length after another, with the colours in turn, and cuts the last run
    // at the row's end. The lengths may therefore exceed the width, but must be at least 1 or the
    // loop would not advance.
    const auto addRow = [&](auto nextRun, bool black) {
        Bytes row(kWidth / 8);
        for (int x = 0; x < kWidth; black = !black) {
            const int run = std::min(nextRun(), kWidth - x);
            // White runs need no writing, because the row starts as zeros.
            for (int i = x; black && i < x + run; ++i)
                row[i / 8] |= static_cast<uint8_t>(0x80 >> i % 8);
            x += run;
        }
        picture.pixels.insert(picture.pixels.end(), row.begin(), row.end());
        ++picture.height;
    };
    addRow([] { return 1; }, true);
    // A single run over the full width, all black.
    addRow([] { return kWidth; }, true);
    // Goes up by 1 to 70, past all terminating codes, and then by 61: 131, 192 and on to 2571.
    // Steps shorter than 64 leave out no make-up code.
    for (int run = 1; run <= 2600; run += run < 70 ? 1 : 61)
        addRow([run] { return run; }, run % 2 == 0);
    // A fixed seed gives the same rows on every run.
    std::mt19937 random(7);
    for (int row = 0; row < 20; ++row)
        addRow([&] { return 1 + static_cast<int>(random() % 2700); }, row % 2 == 0);
    return picture;
}

TEST(Load, DamageThatACodecNoticesIsRefusedAndIntactFilesLoad) {
    const Bytes jpeg = Saved(ToBmp(Noise(256, 256)), GRLIB_FILE_JPEG);
    const size_t scan = FindMarker(jpeg, 0xDA) + 2;
    // First byte of coded data, just behind the scan header, whose 2-byte length counts itself.
    const size_t coded = scan + (size_t{jpeg[scan]} << 8 | jpeg[scan + 1]);
    Bytes repeated = jpeg;
    // Puts bytes 4096 to 4607 of the coded data in a second time, right behind themselves. The
    // headers stay intact, so only the decoder can notice that there is too much data.
    repeated.insert(repeated.begin() + coded + 4608, jpeg.begin() + coded + 4096,
                    jpeg.begin() + coded + 4608);
    const Picture fromJpeg = Handle(jpeg).picture();

    const Picture bilevel = Noise(64, 8, 1);
    const Bytes plain = ToTiff(bilevel, {.compression = COMPRESSION_NONE});
    // A full strip holds 10 rows of 40 bytes, 400 in all, so a byte count of 200 leaves half of
    // its rows without data.
    const Bytes strips =
        ToTiff(Noise(320, 192, 1), {.compression = COMPRESSION_NONE, .rowsPerStrip = 10});
    // The map lists entry 0 and then entry 1, as red, green, blue. White first matches the way the
    // picture is stored, so it loads unchanged, and black first inverts it.
    const auto palette = [&](std::array<uint16_t, 6> map) {
        return ToTiff(
            bilevel,
            {.compression = COMPRESSION_NONE, .photometric = PHOTOMETRIC_PALETTE, .colorMap = map});
    };
    // The file is written as a valid one and only its tag is changed, so libtiff's writer never
    // has to accept the odd value.
    const auto photometric = [&](uint32_t value) {
        return WithTiffTag(plain, TIFFTAG_PHOTOMETRIC, value);
    };

    // The first row begins black and changes at every pixel.
    Picture grey{32, 2, 8, Bytes(64, 255)};
    for (int x = 0; x < 32; x += 2)
        grey.pixels[x] = 0;
    // A 1 bit is black here, so the alternating row becomes 0xAA and the white one 0.
    const Picture fromGrey{32, 2, 1, {0xAA, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0}};

    struct Case {
        const char* what;
        Bytes file;
        int code;
        // Compared only where the code is 0.
        Picture picture = {};
    };
    // Byte offsets here come from the formats: scan + 6 is the end of the spectral range, normally
    // 63, and 9 bytes into the JFIF segment stands its major version. A palette is accepted only
    // if it is black and white in either order, with levels up to 255 or up to 65535. Intact but
    // unusual files stand among the damaged ones to show that the checks are not too strict.
    const Case cases[] = {
        {"JPEG with a block of its data repeated", repeated, GRLIB_ERR_READ},
        {"JPEG with a bad Huffman code", WithBadHuffmanCode(jpeg), GRLIB_ERR_READ},
        {"JPEG scan that is not sequential", Patched(jpeg, scan + 6, 1, 62), GRLIB_ERR_READ},
        {"JPEG of a newer JFIF revision", Patched(jpeg, FindMarker(jpeg, 0xE0) + 9, 1, 2), 0,
         fromJpeg},
        {"TIFF plain strip holding half its rows", WithStripByteCount(strips, 5, 200),
         GRLIB_ERR_READ},
        {"TIFF plain strip of no bytes", WithStripByteCount(strips, 5, 0), GRLIB_ERR_READ},
        {"TIFF plain strips", strips, 0, Noise(320, 192, 1)},
        {"TIFF palette white, black", palette({65535, 65535, 65535, 0, 0, 0}), 0, bilevel},
        {"TIFF palette black, white", palette({0, 0, 0, 65535, 65535, 65535}), 0,
         Inverted(bilevel)},
        {"TIFF palette of 8-bit levels", palette({0, 0, 0, 255, 255, 255}), 0, Inverted(bilevel)},
        {"TIFF palette red, blue", palette({65535, 0, 0, 0, 0, 65535}), GRLIB_ERR_BAD_FORMAT},
        {"TIFF palette of two greys", palette({0, 0, 0, 32768, 32768, 32768}),
         GRLIB_ERR_BAD_FORMAT},
        {"TIFF palette white, white", palette({65535, 65535, 65535, 65535, 65535, 65535}),
         GRLIB_ERR_BAD_FORMAT},
        {"TIFF one ink", photometric(PHOTOMETRIC_SEPARATED), 0, bilevel},
        {"TIFF RGB of one sample", photometric(PHOTOMETRIC_RGB), GRLIB_ERR_BAD_FORMAT},
        {"TIFF mask", photometric(PHOTOMETRIC_MASK), GRLIB_ERR_BAD_FORMAT},
        {"TIFF ICC Lab", photometric(PHOTOMETRIC_ICCLAB), GRLIB_ERR_BAD_FORMAT},
        {"TIFF ITU Lab", photometric(PHOTOMETRIC_ITULAB), GRLIB_ERR_BAD_FORMAT},
        {"TIFF LogL", photometric(PHOTOMETRIC_LOGL), GRLIB_ERR_BAD_FORMAT},
        {"TIFF tags out of order", WithEntriesExchanged(plain, 1, 2), 0, bilevel},
        {"TIFF text without its null",
         WithValueCount(ToTiff(bilevel, {.software = "abc"}), TIFFTAG_SOFTWARE, 3), 0, bilevel},
        {"TIFF turned to nothing across", ToTiff(Noise(96, 20, 1), {.orientation = 6}),
         GRLIB_ERR_BAD_FORMAT},
        {"BMP aligned to nothing", ToBmp(Noise(3, 2)), GRLIB_ERR_BAD_FORMAT},
        {"group 3 of this library", Saved(ToBmp(grey), GRLIB_FILE_TIFF_G3), 0, fromGrey},
        {"group 4 of this library", Saved(ToBmp(grey), GRLIB_FILE_TIFF_G4), 0, fromGrey},
    };
    testing::internal::CaptureStderr();
    for (const Case& file : cases) {
        const Handle handle(ToBmp(Noise(32, 4)));
        EXPECT_EQ(handle.load(file.file), file.code) << file.what;
        // A load must leave an image exactly when it succeeds, although the handle held one
        // before.
        EXPECT_EQ(handle.hasImage(), file.code == 0) << file.what;
        if (file.code == 0) {
            EXPECT_EQ(handle.picture(), file.picture) << file.what;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Every width that the library writes at 1 bit is a multiple of 32, so a row that begins black and
// changes at every pixel has one run more than pixels; runs of every length pass as well.
TEST(Tiff, WhatTheLibrarySavesLoadsBackAndSavesTheSameBytes) {
    const Picture picture = EveryRunLength();
    const Handle source(ToTiff(picture));
    // The width, 2624, is a multiple of 32, so nothing is trimmed and the picture can be compared
    // as it is. Without this match the later comparisons would mean little.
    ASSERT_EQ(source.picture(), picture);
    for (const GRLIB_FILE_TYPE type :
         {GRLIB_FILE_TIFF_G3, GRLIB_FILE_TIFF_G4, GRLIB_FILE_TIFF_G4_AS_IS}) {
        ASSERT_EQ(GRLIB_SaveBitMap(source, type, "first"), 0) << type;
        const Handle loaded(ReadBytes("first"));
        EXPECT_EQ(loaded.picture(), picture) << type;
        ASSERT_EQ(GRLIB_SaveBitMap(loaded, type, "again"), 0) << type;
        // Saving what was just loaded must give identical files, so repeated loading and saving
        // changes nothing.
        EXPECT_EQ(ReadBytes("again"), ReadBytes("first")) << type;
    }
}

// Code words of one-dimensional group 3 data, as bits most significant first.
class FaxBits {
public:
    FaxBits& operator<<(std::string_view code) {
        for (const char bit : code) {
            // A new zero byte starts whenever the bits so far fill whole bytes, so codes may run
            // across a byte boundary. "010" followed by "000111" gives 0x43 and 0x80.
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            if (bit == '1')
                bytes_.back() |= static_cast<uint8_t>(0x80 >> used_ % 8);
            ++used_;
        }
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    // Bits written so far, not bytes.
    size_t used_ = 0;
};

// The first row begins black and changes at every pixel, which sends the strip past libtiff to the
// library's own decoder; the second row is coded as each case says, and the rest are white. Codes
// that break the rules must be refused, not drawn, even where they add up to a row. The image is
// tall enough that libtiff reads a strip long enough for a run of over 2^32 pixels.
TEST(Tiff, OwnGroup3DecoderRefusesCodesThatBreakTheRules) {
    // 1024 + 32, so that a white row takes one make-up and one terminating code.
    constexpr int kWidth = 1056;
    constexpr int kHeight = 2000;
    constexpr std::string_view kEndOfLine = "000000000001";
    constexpr std::string_view kWhite0 = "00110101", kWhite1 = "000111", kBlack1 = "010";
    constexpr std::string_view kWhite32 = "00011011", kWhite64 = "11011", kWhite1024 = "011010101";
    constexpr std::string_view kWhite2560 = "000000011111", kBlack32 = "000001101010";
    // Builds a complete strip in which only the second row, and whether an end-of-line code stands
    // before it, can differ.
    const auto file = [&](const auto& secondRow, bool secondEndOfLine = true) {
        FaxBits bits;
        // A coded row always begins with a white run, so one that starts black needs a white run
        // of length 0 first.
        bits << kEndOfLine << kWhite0;
        for (int x = 0; x < kWidth; x += 2)
            bits << kBlack1 << kWhite1;
        if (secondEndOfLine)
            bits << kEndOfLine;
        secondRow(bits);
        for (int y = 2; y < kHeight; ++y)
            bits << kEndOfLine << kWhite1024 << kWhite32;
        // Six end-of-line codes in a row mark the end of group 3 data.
        for (int i = 0; i < 6; ++i)
            bits << kEndOfLine;
        // The strip is passed by pointer, which is valid because the bits live until ToTiff has
        // returned.
        return ToTiff({kWidth, kHeight, 1}, {.compression = COMPRESSION_CCITTFAX3,
                                             .rowsPerStrip = kHeight,
                                             .codedStrip = &bits.bytes()});
    };
    // 1024 white pixels and 32 black ones, by make-up and terminating codes.
    const auto intact = [&](FaxBits& bits) { bits << kWhite1024 << kWhite0 << kBlack32; };
    // The white run of the same row as a make-up code repeated.
    const auto madeUpOf = [&](std::string_view code, int times) {
        // Captures by value, because the returned function is called after madeUpOf's own
        // parameters are gone.
        return [=](FaxBits& bits) {
            for (int i = 0; i < times; ++i)
                bits << code;
            bits << kWhite0 << kBlack32;
        };
    };
    Picture picture{kWidth, kHeight, 1, Bytes(kWidth / 8 * kHeight, 0)};
    // The expected picture: row 0 alternates from black. Row 1 ends at byte 264, and its last 4
    // bytes are the 32 black pixels.
    std::fill_n(picture.pixels.begin(), kWidth / 8, 0xAA);
    std::fill_n(picture.pixels.begin() + kWidth / 4 - 4, 4, 0xFF);

    // 16 codes of 64 add up to the right 1024, so only a check on the codes themselves can refuse
    // that row. In the longest case a 32-bit count would wrap round to exactly 1024 and the row
    // would look correct.
    const std::tuple<const char*, Bytes, int> cases[] = {
        {"intact", file(intact), 0},
        {"a row without its end-of-line code", file(intact, false), GRLIB_ERR_READ},
        {"make-up codes of 64 in a row", file(madeUpOf(kWhite64, 16)), GRLIB_ERR_READ},
        // 1677722 runs of 2560 come to 1024 beyond 2^32.
        {"a run too long to count", file(madeUpOf(kWhite2560, 1677722)), GRLIB_ERR_READ},
        {"a row cut short", file([&](FaxBits& bits) { bits << kWhite1024 << kWhite0; }),
         GRLIB_ERR_READ},
    };
    for (const auto& [what, bytes, code] : cases) {
        const Handle handle;
        EXPECT_EQ(handle.load(bytes), code) << what;
        if (code == 0) {
            EXPECT_EQ(handle.picture(), picture) << what;
        }
    }
}

TEST(Save, RefusesWhatATypeCannotHoldBeforeCreatingTheFile) {
    // Picture, type number and expected code. Type 8 refuses grey, type 7 refuses 24 bits and type
    // 4 refuses 1 bit, while 3 and 10 are refused for a plain grey picture.
    const std::tuple<Picture, int, int> cases[] = {
        {Noise(8, 2), 3, GRLIB_ERR_BAD_KIND},       {Noise(8, 2), 10, GRLIB_ERR_BAD_KIND},
        {Noise(8, 2), 8, GRLIB_ERR_BAD_FORMAT},     {Noise(8, 2, 24), 7, GRLIB_ERR_BAD_KIND},
        {Noise(32, 2, 1), 4, GRLIB_ERR_BAD_FORMAT},
    };
    for (const auto& [picture, type, code] : cases)
        EXPECT_EQ(GRLIB_SaveBitMap(Handle(ToBmp(picture)), type, "out"), code) << type;
    // Three scan lines make an image 3 pixels wide, which has nothing left once aligned.
    const Handle narrow;
    ASSERT_EQ(GRLIB_ConvertQRtoBitMap(narrow, Make(QrSample{.lines = 3}).data()), 0);
    for (const int type : {2, 4, 7})
        EXPECT_EQ(GRLIB_SaveBitMap(narrow, type, "out"), GRLIB_ERR_BAD_FORMAT) << type;
    // None of the refused saves may leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST(Save, ReportsAFileThatCannotBeCreated) {
    const Handle handle(ToBmp(Noise(8, 2)));
    // The directory does not exist, so nothing can be created. The code depends on the type: JPEG
    // reports a write error where BMP and TIFF report a failed open, and the direct conversion has
    // a code of its own.
    EXPECT_EQ(GRLIB_SaveBitMap(handle, GRLIB_FILE_BMP, "no/file"), GRLIB_ERR_OPEN);
    EXPECT_EQ(GRLIB_SaveBitMap(handle, GRLIB_FILE_JPEG, "no/file"), GRLIB_ERR_WRITE);
    EXPECT_EQ(GRLIB_SaveBitMap(handle, GRLIB_FILE_TIFF_G4, "no/file"), GRLIB_ERR_OPEN);
    EXPECT_EQ(ConvertToFile(Make(QoSample{}), GRLIB_FILE_BMP, "no/file"), DOV_CONV_ERR_FAILED);
}

TEST(Save, ReportsAFullDiskEvenWhenOnlyClosingNoticesIt) {
    if (!std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "this system has no device that is always full";
    // A small image can sit in a buffer until the file is closed, while a large one already fails
    // during writing. Both have to come back as a write error, for each of the file types.
    for (const int lines : {4, 4000})
        for (const uint8_t type : {2, 4, 6, 7})
            EXPECT_EQ(ConvertToFile(Make(QoSample{.lines = lines}), type, "/dev/full"),
                      DOV_CONV_ERR_WRITE);
}

} // namespace
} // namespace dov::glib::tests
