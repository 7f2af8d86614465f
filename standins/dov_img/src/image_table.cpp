#include "image_table.h"

#include "failure.h"

#include <array>
#include <utility>

namespace dov::img {

struct HeldImage::Entry {
    explicit Entry(Image opened) : image(std::move(opened)) {}

    std::mutex mutex;
    Image image;
};

namespace {

using Owner = std::shared_ptr<HeldImage::Entry>;

// An open image belongs to the holder of its handle, not to this table. The table keeps each
// address inverted and frees nothing at unload, so that a leak checker reports a handle that was
// never closed, with the call that opened it.
struct Place {
    DI_HANDLE handle = 0;
    uintptr_t invertedAddress = 0;

    Owner* owner() const { return reinterpret_cast<Owner*>(~invertedAddress); }
};

std::mutex tableMutex;
constinit std::array<Place, 4096> places;
constinit DI_HANDLE lastHandle = 0;

Place& PlaceFor(DI_HANDLE handle) {
    return places[handle % places.size()];
}

Place& OpenPlace(DI_HANDLE handle) {
    Require(handle != 0 && PlaceFor(handle).handle == handle, DI_ERR_HANDLE);
    return PlaceFor(handle);
}

Owner Find(DI_HANDLE handle) {
    const std::lock_guard lock(tableMutex);
    return *OpenPlace(handle).owner();
}

} // namespace

// Handles count upwards, so a stale one does not come to mean another image.
DI_HANDLE AddImage(Image image) {
    auto owner = std::make_unique<Owner>(std::make_shared<HeldImage::Entry>(std::move(image)));
    const std::lock_guard lock(tableMutex);
    for (size_t tries = 0; tries <= places.size(); ++tries) {
        const DI_HANDLE handle = ++lastHandle;
        if (handle != 0 && PlaceFor(handle).handle == 0) {
            PlaceFor(handle) = {handle, ~reinterpret_cast<uintptr_t>(owner.release())};
            return handle;
        }
    }
    throw Failure{DI_ERR_MEMORY};
}

void RemoveImage(DI_HANDLE handle) {
    std::unique_ptr<Owner> owner;
    const std::lock_guard lock(tableMutex);
    owner.reset(std::exchange(OpenPlace(handle), {}).owner());
}

HeldImage::HeldImage(DI_HANDLE handle) : entry_(Find(handle)), lock_(entry_->mutex) {}

Image& HeldImage::operator*() const {
    return entry_->image;
}

} // namespace dov::img
