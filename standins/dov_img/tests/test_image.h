/*
 * Opens an image through the DI_ calls, fills its pixel rows in place, and hands the pixels or a
 * saved file back as plain vectors that a test can compare. Rows lie bottom first in memory, so
 * painting and reading both flip y and callers count from the top left. Each look at the pixels
 * asks `info` anew for the address, row pitch and depth. Calls whose failure would spoil a test
 * are checked here, while `process` leaves its result to the caller.
 */
#pragma once

#include <dov_img.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace dov::test {

// An open image that closes itself, drawn and looked at as a caller would: through its rows.
class TestImage {
public:
    using Painter = std::function<int(int x, int y)>; // a grey level, or 0xRRGGBB for 24 bits

    explicit TestImage(const DI_OPEN_PARAMS& params) {
        EXPECT_EQ(DI_Open(&handle_, &params), DI_OK);
    }

    // The delegated constructor has opened the image before the body runs, so the destructor also
    // closes it when `paint` throws.
    TestImage(int width, int height, const Painter& paint, uint32_t bits = 8, double dpi = 200)
        : TestImage(DI_OPEN_PARAMS{.layout = 2,
                                   .source = 1,
                                   .width = width,
                                   .height = height,
                                   .bits = bits,
                                   .xDpi = dpi,
                                   .yDpi = dpi}) {
        const DI_IMAGE_INFO facts = info();
        for (int y = 0; y < height; ++y) {
            // With a height of 2, y = 0 goes to memory row 1 and y = 1 to row 0. Stepping by
            // `bytesPerRow` skips any padding.
            uint8_t* out = facts.pixels + (height - 1 - y) * facts.bytesPerRow;
            for (int x = 0; x < width; ++x) {
                const int value = paint(x, y);
                // Lowest byte first: 0x102030 at 24 bits is stored as 30, 20, 10 hex, that is
                // blue, green, red.
                for (uint32_t shift = 0; shift < bits; shift += 8)
                    *out++ = static_cast<uint8_t>(value >> shift);
            }
        }
    }

    ~TestImage() { EXPECT_EQ(DI_Close(handle_), DI_OK); }
    // A copy would hold the same handle and close it a second time.
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    DI_HANDLE handle() const { return handle_; }

    DI_IMAGE_INFO info(uint32_t items = 15) const {
        DI_IMAGE_INFO facts{.layout = 3, .items = items};
        EXPECT_EQ(DI_GetInfo(handle_, &facts), DI_OK);
        return facts;
    }

    // Takes a copy, so the caller's `layout` stays as it was, and returns the code unchecked so
    // that a test can expect a refusal.
    int32_t process(DI_PROCESS_PARAMS params) const {
        params.layout = 2;
        return DI_Process(handle_, &params);
    }

    // From the top left. A bilevel pixel is its bit.
    std::vector<int> pixels() const {
        const DI_IMAGE_INFO facts = info();
        std::vector<int> all;
        all.reserve(static_cast<size_t>(facts.width) * facts.height);
        for (int y = facts.height - 1; y >= 0; --y) {
            const uint8_t* row = facts.pixels + y * facts.bytesPerRow;
            for (int x = 0; x < facts.width; ++x) {
                // Rebuilds the 0xRRGGBB that a painter gave. In a bilevel row the leftmost pixel
                // is the highest bit: x = 10 is bit 5 of byte 1.
                if (facts.bits == 24)
                    all.push_back(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
                else
                    all.push_back(facts.bits == 8 ? row[x] : row[x / 8] >> (7 - x % 8) & 1);
            }
        }
        return all;
    }

    std::vector<uint8_t> saved(uint32_t format, uint32_t option = 0,
                               uint32_t bitmapOnly = 0) const {
        std::vector<uint8_t> bytes(info().packedSize + 4096);
        DI_SAVE_PARAMS params{1,
                              format,
                              option,
                              DI_TO_MEMORY,
                              nullptr,
                              bytes.data(),
                              static_cast<uint32_t>(bytes.size()),
                              bitmapOnly};
        EXPECT_EQ(DI_Save(handle_, &params), DI_OK);
        // `size` goes in as the room in the buffer and is read back as the length of the file.
        bytes.resize(params.size);
        return bytes;
    }

private:
    DI_HANDLE handle_ = 0;
};

// Three by two: 10 20 30 above 40 50 60.
inline int Tens(int x, int y) {
    // Distinct for three columns only: x = 3, y = 0 gives 40 again, as does x = 0, y = 1.
    return 10 + 10 * x + 30 * y;
}

} // namespace dov::test
