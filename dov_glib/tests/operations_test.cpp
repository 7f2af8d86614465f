/*
 * Checks flips, turns, thresholding, merging and splitting, first through handles and then through
 * the VBGL functions, which share a single loaded image. Noise goes in as a bitmap, the operation
 * runs, and the result is compared with a picture that Draw builds pixel by pixel from a formula
 * over PixelAt. Source widths are multiples of 4 at 8 bits and of 32 at 1 bit, so alignment drops
 * nothing from them. The VBGL tests pass files from step to step in the working directory, so
 * their order matters.
 */
#include "helpers.h"

#include <filesystem>

namespace dov::glib::tests {
namespace {

// Reads 8-bit and 1-bit pictures. At 1 bit the rows follow each other without padding and the
// highest bit comes first: with width 32, the pixel at x 10, y 1 has index 42, which is byte 5
// shifted right by 5.
int PixelAt(const Picture& picture, int x, int y) {
    const int index = y * picture.width + x;
    return picture.bits == 8 ? picture.pixels.at(index)
                             : picture.pixels.at(index / 8) >> (7 - index % 8) & 1;
}

template <class PixelOf>
Picture Draw(int width, int height, int bits, PixelOf pixelOf) {
    // The bytes start at zero because pixels are ORed in. At 1 bit, width * height must be a
    // multiple of 8, or the division would leave the last pixels without a byte.
    Picture picture{width, height, bits, Bytes(width * height * bits / 8)};
    for (int i = 0; i < width * height; ++i)
        picture.pixels[i * bits / 8] |= pixelOf(i % width, i / width)
                                        << (bits == 1 ? 7 - i % 8 : 0);
    return picture;
}

Picture After(const Picture& picture, decltype(&GRLIB_FlipBitMap) operation, uint8_t kind) {
    const Handle handle(ToBmp(picture));
    EXPECT_EQ(operation(handle, kind), 0);
    return handle.picture();
}

Picture RowsOf(const Picture& picture, int first, int count) {
    const int stride = picture.width * picture.bits / 8;
    const auto begin = picture.pixels.begin() + first * stride;
    return {picture.width, count, picture.bits, {begin, begin + count * stride}};
}

TEST(Operations, FlipsAndHalfTurn) {
    for (const Picture& in : {Noise(44, 5), Noise(160, 4, 1)}) {
        const auto flipped = [&](bool across, bool down) {
            return Draw(in.width, in.height, in.bits, [&](int x, int y) {
                return PixelAt(in, across ? in.width - 1 - x : x, down ? in.height - 1 - y : y);
            });
        };
        EXPECT_EQ(After(in, GRLIB_FlipBitMap, 1), flipped(true, false));
        EXPECT_EQ(After(in, GRLIB_FlipBitMap, 2), flipped(false, true));
        EXPECT_EQ(After(in, GRLIB_RotateBitMap, 2), flipped(true, true));
    }
}

TEST(Operations, QuarterTurns) {
    for (const Picture& in : {Noise(8, 4), Noise(44, 84)}) {
        // A clockwise turn: the top left of the result comes from the bottom left of the source.
        // The source height becomes the width, so it has to be a multiple of 4 as well.
        EXPECT_EQ(After(in, GRLIB_RotateBitMap, 1), Draw(in.height, in.width, 8, [&](int x, int y) {
                      return PixelAt(in, y, in.height - 1 - x);
                  }));
        EXPECT_EQ(After(in, GRLIB_RotateBitMap, 4), Draw(in.height, in.width, 8, [&](int x, int y) {
                      return PixelAt(in, in.width - 1 - y, x);
                  }));
    }
    const Handle handle(ToBmp(Noise(8, 4), 7876, 3939));
    ASSERT_EQ(GRLIB_RotateBitMap(handle, 4), 0);
    EXPECT_EQ(handle.dpi(), std::pair(100, 200));
    // The horizontal resolution in the header is the old vertical one, unchanged. Working it out
    // again from 100 dpi would give 3937.
    EXPECT_EQ(Get(handle.bmp(), 38, 4), 3939U);
}

TEST(Operations, RefuseKindsAndDepths) {
    const Handle color(ToBmp(Noise(4, 4, 24)));
    const Handle bilevel(ToBmp(Noise(32, 4, 1)));
    // Handle 0 is no handle, yet the kind's error is returned, so the kind is checked first.
    EXPECT_EQ(GRLIB_FlipBitMap(0, 3), GRLIB_ERR_BAD_KIND);
    EXPECT_EQ(GRLIB_RotateBitMap(0, 3), GRLIB_ERR_BAD_KIND);
    EXPECT_EQ(GRLIB_FlipBitMap(color, 2), GRLIB_ERR_BAD_KIND);
    EXPECT_EQ(GRLIB_RotateBitMap(color, 2), GRLIB_ERR_BAD_KIND);
    EXPECT_EQ(GRLIB_RotateBitMap(bilevel, 1), GRLIB_ERR_BAD_KIND);
    EXPECT_EQ(GRLIB_Convert8GS2BW(bilevel), GRLIB_ERR_BAD_HANDLE);
}

TEST(Operations, ThresholdWalksDownAndUpAndFillsTheWidthWithWhite) {
    const Picture in = Noise(36, 21);
    std::vector<int> running(21, 1016);
    int q = 1016;
    bool black[21][64] = {};
    for (int x = 0; x < 36; ++x) {
        for (int i = 0; i < 21; ++i) {
            const int y = x % 2 ? 20 - i : i;
            // q is eight times a running mean, averaged with the value that this row had one
            // column earlier. Starting from 1016, a pixel of 100 gives (1016 + 100 + 1016 - 127) /
            // 2 = 1002. The mean is then 125, the limit 125 - 18 = 107, and the pixel turns black.
            q = running[y] = (running[y] + PixelAt(in, x, y) + q - q / 8) / 2;
            black[y][x] = PixelAt(in, x, y) <= q / 8 - q / 8 * 15 / 100;
        }
    }
    const Handle handle(ToBmp(in));
    ASSERT_EQ(GRLIB_Convert8GS2BW(handle), 0);
    EXPECT_EQ(handle.bmp(), ToBmp(Draw(64, 21, 1, [&](int x, int y) { return black[y][x]; })));
}

TEST(Operations, MergeFillsGapAndMarginWithOnes) {
    for (const int bits : {1, 8}) {
        const Picture top = Noise(32, 5, bits);
        const Picture bottom = Noise(96, 3, bits);
        const Handle merged(GRLIB_MergeBitMap(Handle(ToBmp(top)), Handle(ToBmp(bottom)), 2));
        EXPECT_EQ(merged.bmp(), ToBmp(Draw(96, 10, bits, [&](int x, int y) {
                      if (y >= 7)
                          return PixelAt(bottom, x, y - 7);
                      // Rows 5 and 6 are the gap, and x from 32 up is the margin beside the
                      // narrower top; both are filled with 1 at 1 bit and 255 at 8 bits.
                      return y < 5 && x < 32 ? PixelAt(top, x, y) : (1 << bits) - 1;
                  })));
    }
}

TEST(Operations, MergeRefusesUnlikeImagesAndKeepsNoHandle) {
    const Handle grey(ToBmp(Noise(32, 2)));
    for (const Bytes& unlike :
         {ToBmp(Noise(32, 2, 24)), ToBmp(Noise(32, 2), 7876, 3939), Make(QoSample{})})
        EXPECT_EQ(GRLIB_MergeBitMap(grey, Handle(unlike), 0), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_MergeBitMap(grey, grey, -1), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_MergeBitMap(grey, grey, INT32_MAX), GRLIB_ERR_NO_MEMORY);
    // 32 bytes times 2^27 + 4 rows is 2^32 + 128, which would wrap to 128 in 32 bits.
    EXPECT_EQ(GRLIB_MergeBitMap(grey, grey, 1 << 27), GRLIB_ERR_NO_MEMORY);
    EXPECT_EQ(Handle(), grey + 1);
}

TEST(Operations, SplitDropsTheGapAndAnOddRow) {
    const Picture in = Noise(8, 101, 24);
    const Handle source(ToBmp(in));
    const Handle bottom;
    EXPECT_EQ(GRLIB_SplitBitMap(source, source, bottom, -1), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_SplitBitMap(source, source, bottom, 102), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_SplitBitMap(source, source, 200, 10), GRLIB_ERR_BAD_HANDLE);
    // The source also receives the top half. Of 101 rows, (101 - 10) / 2 = 45 go to each half:
    // rows 0 to 44 and 55 to 99, so row 100 is lost.
    ASSERT_EQ(GRLIB_SplitBitMap(source, source, bottom, 10), 0);
    EXPECT_EQ(source.bmp(), ToBmp(RowsOf(in, 0, 45)));
    EXPECT_EQ(bottom.bmp(), ToBmp(RowsOf(in, 55, 45)));
}

TEST(Vbgl, WorksOnOneImageAtATime) {
    const Picture in = Noise(8, 4);
    WriteBytes("in.bmp", ToBmp(in));
    EXPECT_EQ(VBGL_FlipBitMap(3), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(VBGL_SaveBitMap("out", 2), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(VBGL_LoadBitMap("missing"), GRLIB_ERR_OPEN);
    ASSERT_EQ(VBGL_LoadBitMap("in.bmp"), 0);
    EXPECT_EQ(VBGL_LoadBitMap("in.bmp"), GRLIB_ERR_LOADED);
    EXPECT_EQ(VBGL_SetJpgQuality(90, 90), 0);

    ASSERT_EQ(VBGL_SaveBitMap("bilevel", GRLIB_FILE_BMP_BILEVEL), 0);
    const Handle thresholded(ToBmp(in));
    GRLIB_Convert8GS2BW(thresholded);
    // Saving as bilevel thresholds the output but not the loaded image, which is still turned and
    // saved at 8 bits below.
    EXPECT_EQ(ReadBytes("bilevel"), thresholded.bmp());

    EXPECT_EQ(VBGL_RotateBitMap(1), 0);
    EXPECT_EQ(VBGL_FlipBitMap(1), 0);
    ASSERT_EQ(VBGL_SaveBitMap("out", GRLIB_FILE_AS_LOADED), 0);
    EXPECT_EQ(ReadBytes("out"),
              ToBmp(Draw(4, 8, 8, [&](int x, int y) { return PixelAt(in, y, x); })));
    EXPECT_EQ(VBGL_DestroyBitMap(), 0);

    WriteBytes("in.img", Make(QoSample{}));
    ASSERT_EQ(VBGL_LoadBitMap("in.img"), 0);
    EXPECT_EQ(VBGL_SaveBitMap("out", GRLIB_FILE_AS_LOADED), GRLIB_ERR_BAD_KIND);
    VBGL_DestroyBitMap();
}

TEST(Vbgl, MergesBuffersAndSplitsTheFileAgain) {
    const Bytes front = Make(QrSample{.lines = 42, .side = 1});
    const Bytes rear = Make(QrSample{.lines = 42, .seed = 2});
    EXPECT_EQ(VBGL_MergeBitMapEx(front.data(), rear.data(), "both", 6, 2, 0, 0, 3),
              GRLIB_ERR_BAD_SOURCE);
    EXPECT_EQ(VBGL_MergeBitMapEx(front.data(), "BM", "both", 6, 2, 0, 0, 2), GRLIB_ERR_BAD_MAGIC);
    ASSERT_EQ(VBGL_MergeBitMapEx(front.data(), rear.data(), "both", 6, 2, 0, 0, 2), 0);

    EXPECT_EQ(VBGL_SplitBitMap("both", "no/front", "rear", 6, 2, 0, 0), GRLIB_ERR_OPEN);
    // The front is written first, and its failure stops the rear from being written.
    EXPECT_FALSE(std::filesystem::exists("rear"));
    ASSERT_EQ(VBGL_SplitBitMap("both", "front", "rear", 6, 2, 0, 0), 0);
    EXPECT_EQ(ReadBytes("front"), ToBmp(Aligned(PlainQr(front))));
    EXPECT_EQ(ReadBytes("rear"), ToBmp(Aligned(PlainQr(rear))));

    ASSERT_EQ(VBGL_MergeBitMap("front", "rear", "again", 6, 2, 0, 0), 0);
    EXPECT_EQ(ReadBytes("again"), ReadBytes("both"));
}

} // namespace
} // namespace dov::glib::tests
