// Writes small files of all six formats into the given folder, for image_file_fuzz to start from.
#include "dov_glib.h"
#include "reference/samples.h"
#include "support/files.h"

#include <cstdio>
#include <map>

#include <tiffio.h>

using namespace dov::glib::reference;

namespace {

// Stores the low size bytes of value, lowest first whatever the host's byte order, as BMP fields
// need: a value of 8 with size 2 gives 08 00. The caller must have made bytes long enough.
void Put(Bytes& bytes, size_t offset, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> 8 * i);
}

// An 8-bit grey BMP of 32 x 2 pixels whose top row begins black and changes at every pixel: one
// run more than it has pixels once it is one bit deep.
Bytes AlternatingBmp() {
    // A multiple of 4, so the BMP rows need no padding and the pixels take exactly 2 * kWidth
    // bytes.
    constexpr int kWidth = 32;
    // The two headers take 14 + 40 bytes, and the palette 256 entries of 4 bytes.
    constexpr int kDataOffset = 54 + 1024;
    // Filling with 255 makes every pixel white, so only the black ones are written below.
    Bytes bmp(kDataOffset + 2 * kWidth, 255);
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The four-byte header fields as offset and value. The positive height at 22 means that rows
    // are stored bottom up, and 7876 dots per metre is about 200 per inch.
    const std::pair<size_t, uint32_t> fields[] = {
        {2, bmp.size()}, {6, 0},           {10, kDataOffset}, {14, 40},   {18, kWidth}, {22, 2},
        {30, 0},         {34, 2 * kWidth}, {38, 7876},        {42, 7876}, {46, 0},      {50, 0}};
    for (const auto& [offset, value] : fields)
        Put(bmp, offset, value, 4);
    Put(bmp, 26, 1, 2);
    Put(bmp, 28, 8, 2);
    // The product repeats i in blue, green and red and leaves the fourth byte zero: 128 gives
    // 0x808080.
    for (uint32_t i = 0; i < 256; ++i)
        Put(bmp, 54 + 4 * i, i * 0x010101, 4);
    // Blackens columns 0, 2, up to 30. Fax coding starts each row with a white run, so the black
    // first pixel costs an empty one: 1 + 32 = 33 runs.
    for (int x = 0; x < kWidth; x += 2)
        bmp[kDataOffset + kWidth + x] = 0; // the top row is stored last
    return bmp;
}

// Bilevel TIFFs of the kinds that other programs write: a palette, one ink, plain strips.
bool WriteTiff(const char* name, uint16_t photometric, uint32_t height, uint32_t rowsPerStrip) {
    TIFF* tiff = TIFFOpen(name, "w");
    if (tiff == nullptr)
        return false;
    constexpr uint32_t kWidth = 64;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    // With 40 rows and 10 to a strip the file has four strips; with 8 and 8 it has one.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    if (photometric == PHOTOMETRIC_PALETTE) {
        // One entry for each value of a one-bit pixel: 0 is white and 1 black. Sharing the array
        // between red, green and blue keeps both neutral.
        uint16_t white[] = {65535, 0};
        TIFFSetField(tiff, TIFFTAG_COLORMAP, white, white, white);
    }
    uint8_t row[kWidth / 8];
    for (uint32_t y = 0; y < height; ++y) {
        // The cast wraps the sum at 256, so row 7 starts with 259 - 256 = 3. Neighbouring rows and
        // bytes differ.
        for (uint32_t i = 0; i < sizeof row; ++i)
            row[i] = static_cast<uint8_t>(y * 37 + i * 11);
        TIFFWriteScanline(tiff, row, y, 0);
    }
    // Closing writes out the directory with the tags, without which the file could not be read.
    TIFFClose(tiff);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: image_file_fuzz_seeds FOLDER\n", stderr);
        return 2;
    }
    // From here on, files are named relative to the given folder, which must already exist, as
    // this call throws if it cannot enter it.
    std::filesystem::current_path(argv[1]);

    const std::map<std::string, Bytes> rawFiles{
        {"grey.qo", Make(QoSample{.lines = 32, .samples = 16})},
        {"color.qo",
         Make(QoSample{.lines = 20, .samples = 18, .type = 4, .dpiY = 2, .contrast = 9})},
        {"crop.qo",
         Make(QoSample{.lines = 130, .samples = 130, .crop = true, .margins = {5, 5, 5, 5}})},
        {"pair.qc", MakeQc(Make(QoSample{.lines = 8, .kind = 6}),
                           Make(QoSample{.lines = 8, .type = 9, .kind = 8}))},
        {"grey.qr", Make(QrSample{.side = 1})},
        {"color.qr", Make(QrSample{.colorMode = 2, .colorLayout = 64})},
        {"crop.qr", Make(QrSample{.lines = 204,
                                  .samples = 140,
                                  .bits = 4,
                                  .dpiY = 100,
                                  .crop = true,
                                  .margins = {9, 9, 9}})},
    };
    for (const auto& [name, bytes] : rawFiles)
        dov::test::WriteBytes(name, bytes);
    dov::test::WriteBytes("alternating.bmp", AlternatingBmp());
    if (!WriteTiff("palette.tif", PHOTOMETRIC_PALETTE, 8, 8) ||
        !WriteTiff("ink.tif", PHOTOMETRIC_SEPARATED, 8, 8) ||
        !WriteTiff("strips.tif", PHOTOMETRIC_MINISWHITE, 40, 10)) {
        std::fputs("cannot make the TIFF files\n", stderr);
        return 1;
    }

    struct Conversion {
        const char* from;
        GRLIB_FILE_TYPE type;
        const char* to;
    };
    // Each source is a file written above, so the conversions must come after those writes.
    const Conversion conversions[] = {
        {"grey.qo", GRLIB_FILE_BMP, "grey.bmp"},
        {"color.qo", GRLIB_FILE_BMP, "color.bmp"},
        {"grey.qo", GRLIB_FILE_BMP_BILEVEL, "bilevel.bmp"},
        {"grey.qo", GRLIB_FILE_JPEG, "grey.jpg"},
        {"color.qo", GRLIB_FILE_JPEG, "color.jpg"},
        {"grey.qo", GRLIB_FILE_TIFF_G3, "group3.tif"},
        {"grey.qo", GRLIB_FILE_TIFF_G4, "group4.tif"},
        {"alternating.bmp", GRLIB_FILE_TIFF_G3, "alternating3.tif"},
        {"alternating.bmp", GRLIB_FILE_TIFF_G4, "alternating4.tif"},
    };
    for (const Conversion& conversion : conversions) {
        if (VBGL_LoadBitMap(conversion.from) != 0 ||
            VBGL_SaveBitMap(conversion.to, conversion.type) != 0) {
            std::fprintf(stderr, "cannot make %s\n", conversion.to);
            return 1;
        }
        // The VBGL calls take no handle, so the loaded image is released before the next turn
        // loads another.
        VBGL_DestroyBitMap();
    }
    return 0;
}
