#include "platform/global_memory.h"

#include <malloc.h>

#include <cstdlib>

namespace dov::platform {

void* AllocateGlobal(size_t size) {
    return std::calloc(1, size);
}

void FreeGlobal(void* handle) {
    std::free(handle);
}

void* LockGlobal(void* handle) {
    return handle;
}

void UnlockGlobal(void* /*handle*/) {}

size_t GlobalBlockSize(void* handle) {
    return malloc_usable_size(handle);
}

} // namespace dov::platform
