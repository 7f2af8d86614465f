// Any bytes, as a file for the image library's loader. Whatever loads must survive being used, and
// what the library saves of it must load back as the same image.
#include "dov_glib.h"
#include "support/files.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// libFuzzer's own relative paths need the current folder to stay as it is.
std::filesystem::path ScratchFolder() {
    const auto current = std::filesystem::current_path();
    static const dov::test::ScratchFolder folder;
    std::filesystem::current_path(current);
    return folder.path();
}

struct Shape {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    int32_t imageSize = 0;
    int32_t dpiX = 0;
    int32_t dpiY = 0;

    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(GRLIB_HANDLE handle) {
    Shape shape;
    Require(GRLIB_GetBitMapDimension(handle, &shape.width, &shape.height, &shape.bits,
                                     &shape.imageSize) == 0);
    Require(GRLIB_GetDpiResolution(handle, &shape.dpiX, &shape.dpiY) == 0);
    return shape;
}

class Handle {
public:
    explicit Handle(GRLIB_HANDLE handle = GRLIB_CreateBitMapInfo()) : handle_(handle) {
        Require(handle_ > 0);
    }
    ~Handle() { GRLIB_DestroyBitMapInfo(handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    operator GRLIB_HANDLE() const { return handle_; }

private:
    GRLIB_HANDLE handle_;
};

// A type that cannot hold the image refuses it; any type that takes it gives a file that loads as
// an image of the same size and resolution. Apart from JPEG, that image saves again to the same
// bytes. A grey image thresholded for TIFF comes back one bit deep and 32-pixel aligned.
void SaveEachType(GRLIB_HANDLE handle, const std::filesystem::path& folder) {
    const std::string saved = folder / "saved";
    const std::string again = folder / "again";
    const Shape source = ShapeOf(handle);
    for (const GRLIB_FILE_TYPE type : {GRLIB_FILE_BMP, GRLIB_FILE_JPEG, GRLIB_FILE_TIFF_G3,
                                       GRLIB_FILE_TIFF_G4, GRLIB_FILE_TIFF_G4_AS_IS}) {
        const int32_t result = GRLIB_SaveBitMap(handle, type, saved.c_str());
        Require(result == 0 || result == GRLIB_ERR_BAD_FORMAT || result == GRLIB_ERR_BAD_KIND);
        if (result != 0)
            continue;
        const Handle back;
        Require(GRLIB_LoadBitMap(back, saved.c_str()) == 0);
        const Shape loaded = ShapeOf(back);
        const bool tiff = type != GRLIB_FILE_BMP && type != GRLIB_FILE_JPEG;
        if (tiff && source.bits == 8)
            Require(loaded.bits == 1 && loaded.width == (source.width + 31) / 32 * 32 &&
                    loaded.height == source.height && loaded.dpiX == source.dpiX &&
                    loaded.dpiY == source.dpiY);
        else
            Require(loaded == source);
        if (type == GRLIB_FILE_JPEG)
            continue;
        Require(GRLIB_SaveBitMap(back, type, again.c_str()) == 0);
        Require(dov::test::ReadBytes(again) == dov::test::ReadBytes(saved));
    }
}

bool OneOf(int32_t result, std::initializer_list<int32_t> allowed) {
    return std::find(allowed.begin(), allowed.end(), result) != allowed.end();
}

// The operations that change or combine images, on a copy, each giving a result that it may give.
void RunOperations(GRLIB_HANDLE handle, size_t size) {
    const Handle copy(GRLIB_CopyBitMap(handle));
    for (const uint8_t kind : {GRLIB_FLIP_MIRROR, GRLIB_FLIP_UPSIDE_DOWN})
        Require(OneOf(GRLIB_FlipBitMap(copy, kind), {0, GRLIB_ERR_BAD_KIND}));
    const int gap = static_cast<int>(size % 7);
    // The mirror image has the same size, depth, type and resolution.
    const GRLIB_HANDLE merged = GRLIB_MergeBitMap(handle, copy, gap);
    Require(merged > 0);
    {
        const Shape whole = ShapeOf(merged);
        const Shape part = ShapeOf(handle);
        Require(whole.height == 2 * part.height + gap && whole.width == part.width);
        const Handle top;
        const Handle bottom;
        Require(GRLIB_SplitBitMap(merged, top, bottom, gap) == 0);
        Require(ShapeOf(top).height == part.height && ShapeOf(bottom).height == part.height);
        GRLIB_DestroyBitMapInfo(merged);
    }
    Require(OneOf(GRLIB_RotateBitMap(copy, static_cast<uint8_t>(1 << size % 3)),
                  {0, GRLIB_ERR_BAD_KIND}));
    const Shape turned = ShapeOf(copy);
    dov::test::Bytes bmp(1078 + static_cast<size_t>(turned.imageSize));
    Require(OneOf(GRLIB_SaveBitMapToMem(copy, bmp.data()), {0, GRLIB_ERR_BAD_FORMAT}));
    Require(OneOf(GRLIB_Convert8GS2BW(copy), {0, GRLIB_ERR_BAD_HANDLE}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = ScratchFolder();
    static const std::string path = folder / "input";
    static const Handle handle;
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

    SaveEachType(handle, folder);
    RunOperations(handle, size);
    return 0;
}
