/*
 * Calls the library's exported functions and checks handles, settings, argument errors, the
 * imported converter and the lock between threads. Expected bitmaps are built by the reference
 * code that the helpers bring in, then compared with what the library returns. The handle table,
 * parameters, default matrix and imported functions belong to the whole process, so tests that
 * change them put them back before they end. Exact handle numbers come out right only while no
 * handle from elsewhere is alive.
 */
#include "helpers.h"
#include "platform/module.h"

#include <cstring>
#include <future>

namespace dov::glib::tests {
namespace {

TEST(Handles, TheLowestFreeOfTwoHundredAndFiftyFiveIsTaken) {
    for (int expected = 1; expected <= 255; ++expected)
        ASSERT_EQ(GRLIB_CreateBitMapInfo(), expected);
    EXPECT_EQ(GRLIB_CreateBitMapInfo(), GRLIB_ERR_NO_MEMORY);
    EXPECT_EQ(GRLIB_DestroyBitMapInfo(7), 0);
    for (const GRLIB_HANDLE dead : {7, 0, -1, 256})
        EXPECT_EQ(GRLIB_DestroyBitMapInfo(dead), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_CreateBitMapInfo(), 7);
    // These handles are bare numbers with no owner, so they are released by hand; otherwise later
    // tests would find the table full.
    for (int handle = 1; handle <= 255; ++handle)
        EXPECT_EQ(GRLIB_DestroyBitMapInfo(handle), 0);
}

TEST(Handles, WithoutAnImageOrAnArgument) {
    const Handle empty;
    // Starts as ones, so the zeros expected below show that the call clears its outputs even when
    // it fails.
    std::array<int32_t, 4> size{1, 1, 1, 1};
    EXPECT_EQ(GRLIB_GetBitMapDimension(empty, &size[0], &size[1], &size[2], &size[3]),
              GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(size, (std::array{0, 0, 0, 0}));
    EXPECT_EQ(GRLIB_CopyBitMap(empty), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_SaveBitMap(empty, 2, nullptr), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_MakeDDBitMap(empty, nullptr), nullptr);
    EXPECT_EQ(GRLIB_DestroyDDBitMap(nullptr), 0);

    const Handle full(ToBmp(Noise(9, 5, 24)));
    EXPECT_EQ(GRLIB_LoadBitMap(full, nullptr), GRLIB_ERR_NULL_ARG);
    EXPECT_EQ(GRLIB_SaveBitMap(full, 2, nullptr), GRLIB_ERR_NULL_ARG);
    EXPECT_EQ(GRLIB_SaveBitMapToMem(full, nullptr), GRLIB_ERR_NULL_ARG);
    EXPECT_EQ(GRLIB_ConvertQRtoBitMap(full, nullptr), GRLIB_ERR_NULL_ARG);
    EXPECT_EQ(GRLIB_GetQRColorCoeff(full, nullptr), GRLIB_ERR_NULL_ARG);
    EXPECT_EQ(GRLIB_GetBitMapDimension(full, &size[0], &size[1], &size[2], &size[3]), 0);
    // A width of 9 is cut to 8, and 8 pixels * 3 bytes * 5 rows make 120 bytes.
    EXPECT_EQ(size, (std::array{8, 5, 24, 120}));
}

TEST(Handles, ADeviceBitmapShowsTheAlignedImage) {
    const auto user = platform::Module::Load("user32.dll");
    const auto gdi = platform::Module::Load("gdi32.dll");
    if (!gdi)
        GTEST_SKIP() << "this system has no GDI";
    const auto getDc = user.Symbol<void*(GRLIB_CALL*)(void*)>("GetDC");
    using GetDiBits = int(GRLIB_CALL*)(void*, void*, unsigned, unsigned, void*, void*, unsigned);

    const Picture picture = Noise(9, 3, 24);
    const Handle handle(ToBmp(picture));
    void* screen = getDc(nullptr);
    void* bitmap = GRLIB_MakeDDBitMap(handle, screen);
    ASSERT_NE(bitmap, nullptr);
    // Lends GetDIBits a header for an 8 x 3 image at offset 14 and room for its rows at offset 54,
    // where the noise is overwritten.
    Bytes bmp = ToBmp(Noise(8, 3, 24));
    EXPECT_EQ(gdi.Symbol<GetDiBits>("GetDIBits")(screen, bitmap, 0, 3, &bmp[54], &bmp[14], 0), 3);
    EXPECT_EQ(FromBmp(bmp), Aligned(picture));
    EXPECT_EQ(GRLIB_DestroyDDBitMap(bitmap), 0);
}

TEST(Settings, Version) {
    uint32_t high = 0;
    uint32_t low = 0;
    EXPECT_EQ(GRLIB_GetVersion(&high, nullptr), 0);
    EXPECT_EQ(GRLIB_GetVersion(nullptr, &low), 0);
    EXPECT_EQ(high, 0x00030008U);
    EXPECT_EQ(low, 0x00030000U);
}

TEST(Settings, ParamsAreCheckedAndKeptWhole) {
    // A size of 12 is refused in both directions, and the 7 that survives shows that a refused
    // read writes nothing. With size 8 the same struct then receives the current settings, to be
    // restored at the end.
    GRLIB_PARAMS original{12, 7};
    EXPECT_EQ(GRLIB_GetParams(nullptr), GRLIB_ERR_NULL_PARAMS);
    EXPECT_EQ(GRLIB_SetParams(nullptr), GRLIB_ERR_NULL_PARAMS);
    EXPECT_EQ(GRLIB_SetParams(&original), GRLIB_ERR_BAD_PARAMS);
    EXPECT_EQ(GRLIB_GetParams(&original), GRLIB_ERR_BAD_PARAMS);
    EXPECT_EQ(original.jpegQuality, 7);
    original.size = 8;
    ASSERT_EQ(GRLIB_GetParams(&original), 0);
    EXPECT_EQ(original.jpegQuality, 60);

    GRLIB_PARAMS given{8, 101, 5, {6, 7}};
    EXPECT_EQ(GRLIB_SetParams(&given), GRLIB_ERR_BAD_PARAMS);
    given.jpegQuality = 100;
    EXPECT_EQ(GRLIB_SetParams(&given), 0);
    GRLIB_PARAMS found{8};
    GRLIB_GetParams(&found);
    EXPECT_EQ(std::memcmp(&found, &given, 8), 0);
    GRLIB_SetParams(&original);
}

TEST(Settings, TheDefaultMatrixServesNewHandlesAndConversions) {
    GRLIB_COLOR_COEFF original;
    ASSERT_EQ(GRLIB_GetQRDefaultCoeff(&original), 0);
    const Handle older;
    const GRLIB_COLOR_COEFF changed{{0, 1, 0, 0, 0, 1, 1, 0, 0}};
    ASSERT_EQ(GRLIB_SetQRDefaultCoeff(&changed), 0);

    GRLIB_COLOR_COEFF found;
    GRLIB_GetQRColorCoeff(older, &found);
    EXPECT_EQ(std::to_array(found.m), kDefaultMatrix);
    GRLIB_GetQRColorCoeff(Handle(), &found);
    EXPECT_EQ(std::to_array(found.m), std::to_array(changed.m));
    const Bytes raw = Make(QrSample{.colorMode = 2});
    EXPECT_EQ(FromBmp(ConvertToBmp(raw)), Aligned(PlainQr(raw, std::to_array(changed.m))));
    GRLIB_SetQRDefaultCoeff(&original);
}

TEST(Convert, ChecksItsArgumentsInOrder) {
    const Bytes raw = Make(QoSample{});
    Bytes memory(4000);
    struct Case {
        uint8_t type;
        void* memory;
        const char* path;
        uint8_t toMemory;
        int result;
    };
    // Rows may break several rules at once, which fixes the error that wins. Type 1 with null
    // destinations and a toMemory of 2 gives 102, while type 2 with the same arguments gives 105.
    // In the two accepted rows the destination that is not used is null.
    const Case cases[] = {
        {1, nullptr, nullptr, 2, 102},     {8, nullptr, "out", 0, 102},
        {4, nullptr, "out", 1, 103},       {2, memory.data(), nullptr, 0, 104},
        {5, memory.data(), "out", 1, 104}, {7, memory.data(), "out", 1, 104},
        {2, nullptr, nullptr, 2, 105},     {3, memory.data(), nullptr, 1, 0},
        {3, nullptr, "out", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DOV_ConvertImage(0, raw.data(), c.type, c.memory, c.path, c.toMemory), c.result);
    EXPECT_EQ(ReadBytes("out"), ConvertToBmp(raw));
    EXPECT_EQ(DOV_ConvertImage(0, nullptr, 0, nullptr, nullptr, 9), 101);
    EXPECT_EQ(ConvertToFile(Patched(raw, 4, 1, 1), GRLIB_FILE_BMP, "out"), 1012);
    EXPECT_EQ(ConvertToFile(Make(QoSample{.type = 2}), GRLIB_FILE_TIFF_G4, "out"), 1012);
}

// Packs its arguments into the result to show that they arrived unchanged: device 1, type 9 and
// toMemory 3 give 100 + 90 + 3 = 193.
int32_t GRLIB_CALL Converter(uint32_t device, const void* image, uint8_t type, void* memory,
                             const char* path, uint8_t toMemory) {
    EXPECT_STREQ(static_cast<const char*>(image), "BM");
    EXPECT_EQ(memory, nullptr);
    EXPECT_STREQ(path, "path");
    EXPECT_GT(Handle(), 0); // the library is not locked meanwhile
    return static_cast<int32_t>(device * 100 + type * 10 + toMemory);
}

TEST(Convert, HandsBitmapsToTheImportedConverter) {
    EXPECT_EQ(DOV_ConvertImage(1, "BM", 9, nullptr, "path", 3), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_ImportDovConvertImageFunc(Converter), 0);
    EXPECT_EQ(DOV_ConvertImage(1, "BM", 9, nullptr, "path", 3), 193);
    // The pointer outlives the test, so it is cleared for those that follow.
    GRLIB_ImportDovConvertImageFunc(nullptr);
}

TEST(Threads, ShareTheLibraryWithoutMixingImages) {
    const auto work = [](unsigned seed) {
        const Bytes raw = Make(QrSample{.seed = seed});
        const Bytes expected = ToBmp(PlainQr(raw));
        for (int round = 0; round < 100; ++round) {
            const Handle handle;
            EXPECT_EQ(GRLIB_ConvertQRtoBitMap(handle, raw.data()), 0);
            EXPECT_EQ(ConvertToBmp(raw), expected);
            EXPECT_EQ(handle.bmp(), expected);
        }
    };
    // Futures from std::async wait in their destructors, so the test does not end before the four
    // threads do.
    std::vector<std::future<void>> threads;
    for (unsigned seed = 1; seed <= 4; ++seed)
        threads.push_back(std::async(std::launch::async, work, seed));
}

// Runs as the image-quality function, in the middle of a conversion that holds the library. A
// second thread asking for a handle must therefore time out, and get() keeps the conversion
// waiting until it has. The converting thread itself can still read the parameters.
int32_t GRLIB_CDECL AskFromAnotherThread(GRLIB_IQA_BUFFER* /*front*/, GRLIB_IQA_BUFFER* /*rear*/) {
    EXPECT_EQ(std::async(std::launch::async, [] { return GRLIB_CreateBitMapInfo(); }).get(),
              GRLIB_ERR_TIMEOUT);
    GRLIB_PARAMS params{8};
    EXPECT_EQ(GRLIB_GetParams(&params), 0);
    return 1;
}

TEST(Threads, GiveUpAfterTenSecondsWithoutATurn) {
    const auto start = std::chrono::steady_clock::now();
    GRLIB_ImportRmsIqaMemFunc(AskFromAnotherThread);
    ConvertToBmp(Make(QoSample{}));
    GRLIB_ImportRmsIqaMemFunc(nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9900));
    // Getting the lowest number shows that neither the conversion nor the request that timed out
    // left a handle behind.
    EXPECT_EQ(Handle(), 1);
}

} // namespace
} // namespace dov::glib::tests
