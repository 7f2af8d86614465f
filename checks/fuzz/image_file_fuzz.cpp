// Any bytes, as a file for the image library's loader. Whatever loads must survive being used.
#include "dov_glib.h"
#include "support/files.h"

#include <cstdlib>

namespace {

// libFuzzer's own relative paths need the current folder to stay as it is.
std::string ScratchFile() {
    const auto current = std::filesystem::current_path();
    static const dov::test::ScratchFolder folder;
    std::filesystem::current_path(current);
    return folder.path() / "input";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchFile();
    static const GRLIB_HANDLE handle = GRLIB_CreateBitMapInfo();
    constexpr int32_t kLargestWorthUsing = 1 << 16;

    std::filesystem::remove(path); // overwriting makes the file system wait for the disk
    dov::test::WriteBytes(path, {data, size});
    const int32_t loaded = GRLIB_LoadBitMap(handle, path.c_str());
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
