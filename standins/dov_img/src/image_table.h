// The open images of the process.
#pragma once

#include "image.h"

#include <memory>
#include <mutex>

namespace dov::img {

DI_HANDLE AddImage(Image image);
void RemoveImage(DI_HANDLE handle);

// The sole use of an open image. It stays alive even when another thread closes it meanwhile.
class HeldImage {
public:
    explicit HeldImage(DI_HANDLE handle);

    Image& operator*() const;
    Image* operator->() const { return &**this; }

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
    std::lock_guard<std::mutex> lock_;
};

} // namespace dov::img
