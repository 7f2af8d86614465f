// Applications and source managers are built with other compilers and their own TWAIN header, so
// the records must lie exactly where the protocol puts them.
#include <twain.h>

#include <cstddef>

namespace {

// Picks the expected number for the build's pointer width. Records that hold a pointer or a handle
// differ between the two; the rest are the same in both.
constexpr size_t ByPointerSize(size_t on32Bit, size_t on64Bit) {
    return sizeof(void*) == 4 ? on32Bit : on64Bit;
}

static_assert(offsetof(TW_FIX32, Frac) == 2 && sizeof(TW_FIX32) == 4);
static_assert(offsetof(TW_FRAME, Bottom) == 12 && sizeof(TW_FRAME) == 16);
static_assert(offsetof(TW_VERSION, Info) == 8 && sizeof(TW_VERSION) == 42);
// 4 + 42 + 2 + 2 + 4 bytes come first, then four names of 34 bytes each: ProductName starts at 54
// + 2 * 34 = 122.
static_assert(offsetof(TW_IDENTITY, ProductName) == 122 && sizeof(TW_IDENTITY) == 156);
// Proves the packing: with natural alignment a 64-bit handle would move to offset 8 and the record
// would grow to 16 bytes.
static_assert(offsetof(TW_CAPABILITY, hContainer) == 4 &&
              sizeof(TW_CAPABILITY) == ByPointerSize(8, 12));
static_assert(offsetof(TW_ONEVALUE, Item) == 2 && sizeof(TW_ONEVALUE) == 6);
// 14 bytes of header and one byte of ItemList make 15, rounded up to 16 by the two-byte packing.
// TW_ARRAY likewise goes from 7 to 8.
static_assert(offsetof(TW_ENUMERATION, ItemList) == 14 && sizeof(TW_ENUMERATION) == 16);
static_assert(offsetof(TW_ARRAY, ItemList) == 6 && sizeof(TW_ARRAY) == 8);
static_assert(offsetof(TW_STATUS, Data) == 2 && sizeof(TW_STATUS) == 4);
static_assert(offsetof(TW_EVENT, TWMessage) == ByPointerSize(4, 8) &&
              sizeof(TW_EVENT) == ByPointerSize(6, 10));
static_assert(offsetof(TW_USERINTERFACE, hParent) == 4 &&
              sizeof(TW_USERINTERFACE) == ByPointerSize(8, 12));
static_assert(offsetof(TW_PENDINGXFERS, EOJ) == 2 && sizeof(TW_PENDINGXFERS) == 6);
static_assert(offsetof(TW_SETUPMEMXFER, Preferred) == 8 && sizeof(TW_SETUPMEMXFER) == 12);
static_assert(offsetof(TW_SETUPFILEXFER, VRefNum) == 258 && sizeof(TW_SETUPFILEXFER) == 260);
static_assert(offsetof(TW_DEVICEEVENT, TimeBetweenCaptures) == 290 &&
              sizeof(TW_DEVICEEVENT) == 294);
static_assert(offsetof(TW_IMAGEINFO, Compression) == 40 && sizeof(TW_IMAGEINFO) == 42);
static_assert(offsetof(TW_IMAGELAYOUT, FrameNumber) == 24 && sizeof(TW_IMAGELAYOUT) == 28);
static_assert(offsetof(TW_MEMORY, TheMem) == 8 && sizeof(TW_MEMORY) == ByPointerSize(12, 16));
// The nested TW_MEMORY carries the pointer: 26 + 12 = 38 or 26 + 16 = 42.
static_assert(offsetof(TW_IMAGEMEMXFER, Memory) == 26 &&
              sizeof(TW_IMAGEMEMXFER) == ByPointerSize(38, 42));
static_assert(offsetof(TW_INFO, Item) == 8 && sizeof(TW_INFO) == ByPointerSize(12, 16));
static_assert(offsetof(TW_EXTIMAGEINFO, Info) == 4 &&
              sizeof(TW_EXTIMAGEINFO) == ByPointerSize(16, 20));

} // namespace
