/*
 * Tests the life of handles and the ways to open an image through the C interface. The cases cover
 * stale handles, structure layouts, copying a frame from another image, reading BMP data from
 * memory, and closing an image while threads work on it. Most use the 3 x 2 picture Tens, whose
 * pixels run from 10 to 60 row by row.
 */
#include "test_image.h"

#include <gmock/gmock.h>

#include <cstring>
#include <thread>

namespace dov::test {
namespace {

using testing::ElementsAre;

TEST(Handles, StaleHandlesAndUnknownLayoutsAreRefused) {
    DI_HANDLE stale = 0;
    {
        const TestImage closed(3, 2, Tens);
        stale = closed.handle();
    }
    // Opened after the other was closed, so a handle value that was simply reused would be
    // accepted below and fail the test.
    const TestImage image(3, 2, Tens);
    DI_IMAGE_INFO info{.layout = 3};
    EXPECT_EQ(DI_GetInfo(stale, &info), DI_ERR_HANDLE);
    EXPECT_EQ(DI_Close(stale), DI_ERR_HANDLE);
    EXPECT_EQ(DI_Close(0), DI_ERR_HANDLE);

    info.layout = 4;
    const DI_PROCESS_PARAMS process{.layout = 1};
    EXPECT_EQ(DI_GetInfo(image.handle(), &info), DI_ERR_LAYOUT);
    EXPECT_EQ(DI_Process(image.handle(), &process), DI_ERR_LAYOUT);
    EXPECT_EQ(DI_Process(image.handle(), nullptr), DI_ERR_ARGUMENT);
}

TEST(Handles, InfoOfLayoutTwoEndsBeforeTheHeaderAddress) {
    const TestImage image(3, 2, Tens);
    DI_IMAGE_INFO info{.layout = 2, .items = 15};
    ASSERT_EQ(DI_GetInfo(image.handle(), &info), DI_OK);
    EXPECT_EQ(info.bytesPerRow, 4U);
    // Header, 256 table entries of 4 bytes, and two rows of 3 pixels padded to 4 bytes.
    EXPECT_EQ(info.packedSize, 40U + 1024 + 8);
    EXPECT_TRUE(info.bitmapHeader == nullptr);

    info = image.info();
    EXPECT_TRUE(static_cast<uint8_t*>(info.bitmapHeader) + 40 == info.colourTable);
    EXPECT_TRUE(static_cast<uint8_t*>(info.colourTable) + 1024 == info.pixels);
}

TEST(Handles, CopiesAFrameOfAnotherImageWithTheSettingsGiven) {
    const TestImage source(3, 2, Tens);
    DI_OPEN_PARAMS params{.layout = 2, .source = DI_SOURCE_IMAGE, .sourceImage = source.handle()};
    EXPECT_EQ(TestImage(params).pixels(), source.pixels());

    // Clipped to the 2 x 1 pixels that exist from column 1 of row 1, hence 50 and 60.
    params.frame = {1, 1, 99, 99};
    params.settings.vertical = 1;
    const TestImage part(params);
    EXPECT_THAT(part.pixels(), ElementsAre(50, 60));
    EXPECT_EQ(part.info().settings.vertical, 1U);

    // Starts just right of the last column, so nothing is left to copy. The handle begins as 1 to
    // show that a failed open sets it to 0.
    params.frame = {3, 0, 9, 2};
    DI_HANDLE none = 1;
    EXPECT_EQ(DI_Open(&none, &params), DI_ERR_ARGUMENT);
    EXPECT_EQ(none, 0U);
}

TEST(Handles, BmpFilesAreReadByTheirColourTableAndRowOrder) {
    const TestImage source(3, 2, Tens, 8, 300);
    std::vector<uint8_t> file = source.saved(DI_FORMAT_BMP);
    const DI_OPEN_PARAMS params{.layout = 2, .source = DI_SOURCE_BMP, .bmp = file.data()};
    const auto put = [&](size_t at, int32_t value) { std::memcpy(&file[at], &value, 4); };
    EXPECT_EQ(TestImage(params).pixels(), source.pixels());
    EXPECT_EQ(+TestImage(params).info().xDpi, 300);

    // Offset 22 is the height, after the 14-byte file header and 8 bytes of the info header. A
    // negative height means that the top row comes first, so the two rows change places.
    put(22, -2);
    // The colour table starts at 54 with 4 bytes an entry. Entry 10 becomes grey 7, so the pixel
    // that was 10 reads as 7.
    put(54 + 4 * 10, 0x070707);
    EXPECT_THAT(TestImage(params).pixels(), ElementsAre(40, 50, 60, 7, 20, 30));
    // An entry that is not grey makes the pixels come back as colours.
    put(54 + 4 * 10, 0x010203);
    EXPECT_EQ(TestImage(params).pixels()[3], 0x010203);

    put(22, 3); // more rows than the file holds
    DI_HANDLE none = 0;
    EXPECT_EQ(DI_Open(&none, &params), DI_ERR_BITMAP);
}

TEST(Handles, AnImageMayBeClosedWhileOtherThreadsUseIt) {
    const DI_OPEN_PARAMS blank{
        .layout = 2, .source = 1, .width = 300, .height = 200, .bits = 8, .xDpi = 200, .yDpi = 200};
    DI_HANDLE shared = 0;
    ASSERT_EQ(DI_Open(&shared, &blank), DI_OK);
    const auto work = [&] {
        const DI_PROCESS_PARAMS turn{.layout = 2, .rotation = 90};
        for (int i = 0; i < 100; ++i) {
            EXPECT_THAT(DI_Process(shared, &turn), testing::AnyOf(DI_OK, DI_ERR_HANDLE));
            // Opens and closes other images meanwhile; each must still hold its own pixel.
            EXPECT_THAT(TestImage(1, 1, [&](int, int) { return i; }).pixels(), ElementsAre(i));
        }
    };
    std::thread first(work);
    std::thread second(work);
    std::thread third(work);
    first.join();
    // Two threads may still be turning the image, which is why their calls may end in DI_OK or
    // DI_ERR_HANDLE.
    EXPECT_EQ(DI_Close(shared), DI_OK);
    second.join();
    third.join();
}

} // namespace
} // namespace dov::test
