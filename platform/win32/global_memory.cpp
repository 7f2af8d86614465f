#include "platform/global_memory.h"

#include <windows.h>

namespace dov::platform {

void* AllocateGlobal(size_t size) {
    return GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
}

void FreeGlobal(void* handle) {
    GlobalFree(handle);
}

void* LockGlobal(void* handle) {
    return GlobalLock(handle);
}

void UnlockGlobal(void* handle) {
    GlobalUnlock(handle);
}

size_t GlobalBlockSize(void* handle) {
    return GlobalSize(handle);
}

} // namespace dov::platform
