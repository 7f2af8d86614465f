#include "helpers.h"

#include <filesystem>

#include <tiffio.h>

namespace dov::glib::tests {
namespace {

struct TiffOptions {
    const char* mode = "wl";
    int compression = COMPRESSION_CCITTFAX4;
    int photometric = PHOTOMETRIC_MINISWHITE;
    int fillOrder = FILLORDER_MSB2LSB; // 0 for no tag
    int rowsPerStrip = 100;
};

Bytes ToTiff(Picture picture, const TiffOptions& options = {}) {
    TIFF* tiff = TIFFOpen("made.tif", options.mode);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bits);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, options.compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, options.photometric);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, options.rowsPerStrip);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 199.9);
    if (options.fillOrder != 0)
        TIFFSetField(tiff, TIFFTAG_FILLORDER, options.fillOrder);
    for (int y = 0; y < picture.height; ++y)
        TIFFWriteScanline(tiff, &picture.pixels[y * TIFFScanlineSize(tiff)], y, 0);
    TIFFClose(tiff);
    return ReadBytes("made.tif");
}

// Of a little-endian file with one directory.
Bytes WithTiffTag(const Bytes& tiff, uint32_t tag, uint32_t value) {
    size_t entry = Get(tiff, 4, 4) + 2;
    while (Get(tiff, entry, 2) != tag)
        entry += 12;
    return Patched(Patched(tiff, entry + 2, 2, TIFF_LONG), entry + 8, 4, value);
}

Bytes Saved(const Bytes& source, GRLIB_FILE_TYPE type) {
    EXPECT_EQ(GRLIB_SaveBitMap(Handle(source), type, "saved"), 0);
    return ReadBytes("saved");
}

size_t FindMarker(const Bytes& jpeg, uint8_t code) {
    const Bytes marker{0xFF, code};
    return std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end()) - jpeg.begin();
}

Bytes Cut(Bytes bytes, size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

TEST(Bmp, LoadsAlignedAndSavesTheSameBytesToFileAndMemory) {
    for (const Picture& picture : {Noise(100, 3, 1), Noise(7, 5), Noise(8, 1), Noise(6, 2, 24)}) {
        const Bytes file = ToBmp(picture, 7874, 3939);
        const Handle handle(file);
        EXPECT_EQ(handle.dpi(), std::pair(199, 100));
        EXPECT_EQ(handle.bmp(), ToBmp(Aligned(picture), 7874, 3939));
        EXPECT_EQ(Saved(file, GRLIB_FILE_BMP), handle.bmp());
    }
}

TEST(Bmp, ADecodedImageGetsTheGreyRampAndItsResolution) {
    const Bytes raw = Make(QoSample{.dpiX = 200, .dpiY = 300});
    EXPECT_EQ(ConvertToBmp(raw), ToBmp(PlainQo(raw), 7876, 11813));
}

TEST(Bmp, ThePaletteFollowsALongerHeader) {
    Bytes file = ToBmp(Noise(8, 2));
    file.insert(file.begin() + 54, 84, 0x77);
    file = Patched(Patched(file, 14, 4, 124), 10, 4, 1078 + 84);
    EXPECT_EQ(Handle(file).bmp(), ToBmp(Noise(8, 2)));
}

TEST(Jpeg, KeepsPictureAndResolution) {
    for (const int channels : {1, 3}) {
        Picture slope{32, 16, 8 * channels};
        for (int i = 0; i < 32 * 16 * channels; ++i)
            slope.pixels.push_back(i / channels % 32 + i / channels / 32 * 2 + i % channels * 80);
        const Bytes jpeg = Saved(ToBmp(slope, 7876, 3939), GRLIB_FILE_JPEG);
        EXPECT_EQ(Bytes(jpeg.begin() + 13, jpeg.begin() + 18), (Bytes{1, 0, 200, 0, 100}));

        const Handle loaded(jpeg);
        EXPECT_EQ(loaded.dpi(), std::pair(200, 100));
        const Bytes pixels = loaded.picture().pixels;
        ASSERT_EQ(pixels.size(), slope.pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_NEAR(pixels[i], slope.pixels[i], 6);
    }
}

TEST(Jpeg, QualityComesFromTheHandleOrTheDefault) {
    // The first quantiser is 16 at quality 50, and scales with it.
    const auto quantiser = [] {
        const Bytes jpeg = ReadBytes("q.jpg");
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
    EXPECT_EQ(quantiserOf(older), 13);
    EXPECT_EQ(quantiserOf(Handle(raw)), 16);
    ASSERT_EQ(ConvertToFile(raw, GRLIB_FILE_JPEG_ALT, "q.jpg"), 0);
    EXPECT_EQ(quantiser(), 16);

    GRLIB_SetJpgQuality(older, 5, 200);
    EXPECT_EQ(quantiserOf(Handle(GRLIB_CopyBitMap(older))), 80);
    GRLIB_SetJpgQuality(older, 200, 5);
    EXPECT_EQ(quantiserOf(older), 1);

    ASSERT_EQ(VBGL_MergeBitMap("loaded", "loaded", "q.jpg", 0, GRLIB_FILE_JPEG, 25, 10), 0);
    EXPECT_EQ(quantiser(), 32);
    ASSERT_EQ(VBGL_MergeBitMap("loaded", "loaded", "q.jpg", 0, GRLIB_FILE_JPEG, 25, 9), 0);
    EXPECT_EQ(quantiser(), 16);
    params.jpegQuality = 60;
    GRLIB_SetParams(&params);
}

TEST(Tiff, LoadsEveryByteOrderBitOrderAndStripLayout) {
    const Picture picture = Noise(100, 11, 1);
    for (const TiffOptions& options :
         {TiffOptions{},
          {.mode = "wb"},
          {.fillOrder = FILLORDER_LSB2MSB},
          {.compression = COMPRESSION_NONE, .fillOrder = FILLORDER_LSB2MSB},
          {.compression = COMPRESSION_CCITTFAX3, .rowsPerStrip = 4}}) {
        const Handle handle(ToTiff(picture, options));
        EXPECT_EQ(handle.picture(), Aligned(picture));
        EXPECT_EQ(handle.dpi(), std::pair(199, 0));
    }
    Picture negative = picture;
    for (uint8_t& byte : negative.pixels)
        byte = ~byte;
    EXPECT_EQ(Handle(ToTiff(negative, {.photometric = PHOTOMETRIC_MINISBLACK})).picture(),
              Aligned(picture));
}

TEST(Tiff, GreyIsThresholdedOnACopy) {
    const Bytes raw = Make(QrSample{.lines = 33, .dpiY = 100});
    const Handle grey;
    ASSERT_EQ(GRLIB_ConvertQRtoBitMap(grey, raw.data()), 0);
    const Handle bilevel(GRLIB_CopyBitMap(grey));
    ASSERT_EQ(GRLIB_Convert8GS2BW(bilevel), 0);

    for (const auto& [handle, type, compression] :
         {std::tuple<int, int, int>{grey, 6, 3}, {grey, 7, 4}, {bilevel, 8, 4}}) {
        ASSERT_EQ(GRLIB_SaveBitMap(handle, type, "out.tif"), 0);
        EXPECT_EQ(Handle(ReadBytes("out.tif")).bmp(), bilevel.bmp());
        TIFF* tiff = TIFFOpen("out.tif", "r");
        uint16_t found = 0;
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &found);
        EXPECT_EQ(found, compression);
        EXPECT_EQ(TIFFNumberOfStrips(tiff), 1U);
        TIFFClose(tiff);
    }
    int32_t width = 0;
    int32_t bits = 0;
    GRLIB_GetBitMapDimension(grey, &width, nullptr, &bits, nullptr);
    EXPECT_EQ(std::pair(width, bits), std::pair(33, 8));
}

TEST(Load, TellsTheTypeByContent) {
    const Bytes grey = ToBmp(Noise(32, 4));
    const Bytes color = ToBmp(Noise(32, 4, 24));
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

    std::filesystem::permissions("typed", std::filesystem::perms::owner_read);
    EXPECT_EQ(TypeOf("typed"), GRLIB_TYPE_QO_GREY);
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
    const size_t jpegSize = FindMarker(jpeg, 0xC0) + 5;
    struct Case {
        const char* what;
        Bytes file;
        int code;
    };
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
        {"TIFF no directory", Patched(tiff, 4, 4, 1 << 20), GRLIB_ERR_OPEN},
        {"TIFF no fill order", ToTiff(Noise(64, 2, 1), {.fillOrder = 0}), GRLIB_ERR_READ},
        {"TIFF grey", ToTiff(Noise(8, 2), {.compression = COMPRESSION_NONE}), GRLIB_ERR_BAD_FORMAT},
        {"TIFF strip far away", WithTiffTag(tiff, TIFFTAG_STRIPOFFSETS, 1 << 20), GRLIB_ERR_READ},
        {"TIFF strip cut", WithTiffTag(tiff, TIFFTAG_STRIPBYTECOUNTS, 100), GRLIB_ERR_READ},
        {"TIFF huge", WithTiffTag(tiff, TIFFTAG_IMAGEWIDTH, 1 << 29), GRLIB_ERR_BAD_FORMAT},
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
    testing::internal::CaptureStderr();
    for (const Case& bad : cases) {
        const Handle handle(bmp);
        EXPECT_EQ(handle.load(bad.file), bad.code) << bad.what;
        EXPECT_FALSE(handle.hasImage()) << bad.what;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Save, RefusesWhatATypeCannotHoldBeforeCreatingTheFile) {
    const std::tuple<Picture, int, int> cases[] = {
        {Noise(8, 2), 3, GRLIB_ERR_BAD_KIND},       {Noise(8, 2), 10, GRLIB_ERR_BAD_KIND},
        {Noise(8, 2), 8, GRLIB_ERR_BAD_FORMAT},     {Noise(8, 2, 24), 7, GRLIB_ERR_BAD_KIND},
        {Noise(32, 2, 1), 4, GRLIB_ERR_BAD_FORMAT}, {Noise(3, 2), 2, GRLIB_ERR_BAD_FORMAT},
        {Noise(3, 2), 4, GRLIB_ERR_BAD_FORMAT},     {Noise(3, 2), 7, GRLIB_ERR_BAD_FORMAT},
    };
    for (const auto& [picture, type, code] : cases)
        EXPECT_EQ(GRLIB_SaveBitMap(Handle(ToBmp(picture)), type, "out"), code) << type;
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST(Save, ReportsAFileThatCannotBeCreated) {
    const Handle handle(ToBmp(Noise(8, 2)));
    EXPECT_EQ(GRLIB_SaveBitMap(handle, GRLIB_FILE_BMP, "no/file"), GRLIB_ERR_OPEN);
    EXPECT_EQ(GRLIB_SaveBitMap(handle, GRLIB_FILE_JPEG, "no/file"), GRLIB_ERR_WRITE);
    EXPECT_EQ(GRLIB_SaveBitMap(handle, GRLIB_FILE_TIFF_G4, "no/file"), GRLIB_ERR_OPEN);
    EXPECT_EQ(ConvertToFile(Make(QoSample{}), GRLIB_FILE_BMP, "no/file"), DOV_CONV_ERR_FAILED);
}

TEST(Save, ReportsAFullDiskEvenWhenOnlyClosingNoticesIt) {
    if (!std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "this system has no device that is always full";
    for (const int lines : {4, 4000})
        for (const uint8_t type : {2, 4, 6, 7})
            EXPECT_EQ(ConvertToFile(Make(QoSample{.lines = lines}), type, "/dev/full"),
                      DOV_CONV_ERR_WRITE);
}

} // namespace
} // namespace dov::glib::tests
