// Memory that changes hands between a library and an application: GlobalAlloc on Windows, and on
// Linux calloc and free, as source managers there expect.
#pragma once

#include <cstddef>
#include <memory>

namespace dov::platform {

// A fixed, zero-filled block, whose handle is also its address. Null when memory is short.
void* AllocateGlobal(size_t size);
void FreeGlobal(void* handle);

// An application's block may be movable, so it is reached only through these two.
void* LockGlobal(void* handle);
void UnlockGlobal(void* handle);

// At least the size that the block was allocated with; 0 for a handle that is not a block's.
// Linux cannot tell such a handle: there it must come from the C heap.
size_t GlobalBlockSize(void* handle);

struct GlobalFreer {
    void operator()(void* handle) const { FreeGlobal(handle); }
};
using GlobalBlock = std::unique_ptr<void, GlobalFreer>;

} // namespace dov::platform
