/*
 * Tests DI_Save by reading its output back with Leptonica and by comparing bytes. Files and memory
 * must receive the same data, and format, depth, resolution and colours must survive. The other
 * cases check the layout of a BMP without its file header and the errors for a short buffer and an
 * unusable path.
 */
#include "test_image.h"

#include <support/files.h>

#include <gmock/gmock.h>
#include <leptonica/allheaders.h>

#include <memory>

namespace dov::test {
namespace {

// The left half is dark red, or dark grey; the right half is white.
int Halves(int x, int /*y*/) {
    // An 8-bit image shows the low byte, 0x20, as its dark grey.
    return x < 16 ? 0x802020 : 0xFFFFFF;
}

TEST(Save, EachFormatKeepsPictureAndResolution) {
    // TIFF options 1 and 2 force one bit per pixel, so dark red and dark grey both turn black.
    // Leptonica holds 24-bit colour in 32 bits, hence that depth. JPEG is lossy and gets a
    // tolerance.
    const struct {
        uint32_t bits, format, option;
        int fileFormat, depth;
        uint32_t left; // as 0xRRGGBB
        int tolerance;
    } cases[] = {
        {8, DI_FORMAT_BMP, 0, IFF_BMP, 8, 0x202020, 0},
        {24, DI_FORMAT_BMP, 0, IFF_BMP, 32, 0x802020, 0},
        {8, DI_FORMAT_JPEG, 90, IFF_JFIF_JPEG, 8, 0x202020, 3},
        {24, DI_FORMAT_JPEG, 90, IFF_JFIF_JPEG, 32, 0x802020, 3},
        {8, DI_FORMAT_TIFF, 1, IFF_TIFF_G3, 1, 0, 0},
        {24, DI_FORMAT_TIFF, 2, IFF_TIFF_G4, 1, 0, 0},
        {8, DI_FORMAT_TIFF, 3, IFF_TIFF_LZW, 8, 0x202020, 0},
        {24, DI_FORMAT_TIFF, 3, IFF_TIFF_LZW, 32, 0x802020, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.bits << " bits, format " << c.format << "/" << c.option);
        // A width of 33 is a multiple of neither 4 nor 8, so rows need padding at 1, 8 and 24
        // bits.
        const TestImage image(33, 16, Halves, c.bits, 300);
        DI_SAVE_PARAMS params{1, c.format, c.option, DI_TO_FILE, "image"};
        ASSERT_EQ(DI_Save(image.handle(), &params), DI_OK);
        EXPECT_EQ(ReadBytes("image"), image.saved(c.format, c.option));

        const auto destroy = [](PIX* pix) { pixDestroy(&pix); };
        // The name has no extension; Leptonica tells the format from the content.
        const std::shared_ptr<PIX> read(pixRead("image"), destroy);
        ASSERT_TRUE(read);
        EXPECT_EQ(pixGetInputFormat(read.get()), c.fileFormat);
        EXPECT_EQ(pixGetDepth(read.get()), c.depth);
        EXPECT_EQ(pixGetXRes(read.get()), 300);
        const std::shared_ptr<PIX> colour(pixConvertTo32(read.get()), destroy);
        int red = 0, green = 0, blue = 0;
        // Columns 4 and 28 lie well away from the edge at 16, where compression could blur the
        // colours.
        pixGetRGBPixel(colour.get(), 4, 4, &red, &green, &blue);
        EXPECT_NEAR(red, c.left >> 16, c.tolerance);
        EXPECT_NEAR(blue, c.left & 255, c.tolerance);
        pixGetRGBPixel(colour.get(), 28, 4, &red, &green, &blue);
        EXPECT_NEAR(green, 255, c.tolerance);
    }
}

TEST(Save, ABitmapWithoutFileHeaderHasThePackedSize) {
    const TestImage image(33, 16, Halves);
    ASSERT_EQ(image.process({.conversion = 1, .threshold = 128}), DI_OK);
    const Bytes file = image.saved(DI_FORMAT_BMP);
    // The file header takes 14 bytes; the rest must equal the bare bitmap.
    EXPECT_EQ(image.saved(DI_FORMAT_BMP, 0, 1), Bytes(file.begin() + 14, file.end()));
    EXPECT_EQ(file.size(), 14 + image.info().packedSize);
    // The table of two entries, black then white, fills bytes 54 to 61. The bottom row follows: 16
    // black pixels as two zero bytes, then white.
    EXPECT_THAT(Bytes(file.begin() + 54, file.begin() + 65),
                testing::ElementsAre(0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255));
}

TEST(Save, ReportsWhatItCannotWrite) {
    const TestImage image(3, 2, Tens);
    // One byte less than the file needs: 14 + 40 + 1024 + 8 = 1086. The fill of 7 shows whether
    // anything was written.
    Bytes buffer(1085, 7);
    DI_SAVE_PARAMS params{
        1, DI_FORMAT_BMP, 0, DI_TO_MEMORY, "no/such/folder/image.bmp", buffer.data(), 1085};
    EXPECT_EQ(DI_Save(image.handle(), &params), DI_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(params.size, 1086U);
    EXPECT_THAT(buffer, testing::Each(7));

    // The path was ignored while the destination was memory; now its missing folder makes the save
    // fail.
    params.destination = DI_TO_FILE;
    EXPECT_EQ(DI_Save(image.handle(), &params), DI_ERR_FILE);
}

} // namespace
} // namespace dov::test
