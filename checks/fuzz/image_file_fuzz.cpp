// Any bytes, as a file for the image library's loader. Whatever loads must survive being used.
#include "dov_glib.h"
#include "support/files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dov::test::ScratchFolder folder;
    static const GRLIB_HANDLE handle = GRLIB_CreateBitMapInfo();
    constexpr int32_t kLargestWorthUsing = 1 << 16;

    std::filesystem::remove("input"); // overwriting makes the file system wait for the disk
    dov::test::WriteBytes("input", {data, size});
    const int32_t loaded = GRLIB_LoadBitMap(handle, "input");
    int32_t imageSize = 0;
    const int32_t measured =
        GRLIB_GetBitMapDimension(handle, nullptr, nullptr, nullptr, &imageSize);
    // No small file can rightly ask for more memory than there is.
    if ((loaded == 0) != (measured == 0) || loaded == GRLIB_ERR_NO_MEMORY)
        std::abort();
    if (loaded != 0 || imageSize > kLargestWorthUsing)
        return 0;

    dov::test::Bytes bmp(1078 + imageSize);
    GRLIB_RotateBitMap(handle, static_cast<uint8_t>(1 << size % 3));
    GRLIB_SaveBitMapToMem(handle, bmp.data());
    GRLIB_Convert8GS2BW(handle);
    return 0;
}
