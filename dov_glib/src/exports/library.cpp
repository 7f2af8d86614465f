/*
 * Holds the records behind the handles and the one Library object that the exports share. A handle
 * is simply the index of a slot, and every lookup or removal passes through liveSlot, which
 * refuses dead ones. New records copy the default quality and matrix, so later changes to the
 * defaults do not reach them.
 */
#include "exports/library.h"

#include "files/load_save.h"
#include "platform/module_hooks.h"

#include <algorithm>

namespace dov::glib {

static_assert(sizeof(GRLIB_PARAMS) == 8 && sizeof(GRLIB_COLOR_COEFF) == 72);

void GRLIB_BITMAPINFO::setJpegQuality(uint8_t quality) {
    // Low values are raised, not refused: 3 becomes 10, while 75 stays as it is.
    jpegQuality = std::max(quality, kLowestJpegQuality);
}

void GRLIB_BITMAPINFO::load(const char* path) {
    Require(path != nullptr, GRLIB_ERR_NULL_ARG);
    content.reset();
    content = LoadImageFile(path, matrix);
}

void GRLIB_BITMAPINFO::save(GRLIB_FILE_TYPE type, const char* path) {
    SaveImageFile(image(), type, path, jpegQuality);
}

GRLIB_HANDLE HandleTable::add(GRLIB_BITMAPINFO record) {
    // The search starts at the second slot, so 0 is never a handle and at most 255 records live at
    // once. A removed handle's number is given out again.
    const auto slot = std::find(slots_.begin() + 1, slots_.end(), nullptr);
    Require(slot != slots_.end(), GRLIB_ERR_NO_MEMORY);
    *slot = std::make_unique<GRLIB_BITMAPINFO>(std::move(record));
    return static_cast<GRLIB_HANDLE>(slot - slots_.begin());
}

void HandleTable::remove(GRLIB_HANDLE handle) {
    liveSlot(handle).reset();
}

HandleTable::Slot& HandleTable::liveSlot(GRLIB_HANDLE handle) {
    // The range is tested before the slot is read, so no handle can index outside the array.
    Require(handle > 0 && handle < std::ssize(slots_) && slots_[handle], GRLIB_ERR_BAD_HANDLE);
    return slots_[handle];
}

Library::Library() {
    params.set({.size = sizeof(GRLIB_PARAMS), .jpegQuality = 60});
    defaultMatrix.set({{1.25, 0.1, 0.1, 0.1, 1.25, 0.1, 0.1, 0.1, 1.25}});
}

GRLIB_BITMAPINFO Library::newRecord() const {
    return {params.get().jpegQuality, defaultMatrix.get(), std::nullopt};
}

// The device library's threads may still be converting while the process ends.
Library& TheLibrary() {
    static platform::Immortal<Library> library;
    return *library;
}

} // namespace dov::glib

namespace dov::platform {

bool OnAttach() noexcept {
    glib::TheLibrary();
    return true;
}

// Images that are still held belong to their callers.
void OnDetach(bool /*otherThreadsKilled*/) noexcept {}

} // namespace dov::platform
