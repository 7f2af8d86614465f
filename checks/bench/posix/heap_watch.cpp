/*
 * Stands in for the program's malloc, calloc, realloc and free: each call goes on to its __libc_
 * twin, while the usable bytes of live blocks are summed and the highest sum is kept.
 */
#include "heap_watch.h"

#include <malloc.h>

#include <algorithm>

// The heap is watched at the C library's door, so that libjpeg's and libtiff's share counts too.
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}

namespace {

ptrdiff_t heapBytes = 0;
ptrdiff_t heapPeak = 0;

void* Taken(void* block) {
    // The usable size is counted, not the requested one, because Returned can ask for the same
    // figure again; null counts as 0.
    heapBytes += static_cast<ptrdiff_t>(malloc_usable_size(block));
    heapPeak = std::max(heapPeak, heapBytes);
    return block;
}

void* Returned(void* block) {
    heapBytes -= static_cast<ptrdiff_t>(malloc_usable_size(block));
    return block;
}

} // namespace

#pragma GCC visibility push(default)
extern "C" void* malloc(size_t size) noexcept {
    return Taken(__libc_malloc(size));
}
extern "C" void* calloc(size_t count, size_t size) noexcept {
    return Taken(__libc_calloc(count, size));
}
extern "C" void* realloc(void* block, size_t size) noexcept {
    return Taken(__libc_realloc(Returned(block), size));
}
extern "C" void free(void* block) noexcept {
    // Returned runs first, as a block's size cannot be read once it is freed.
    __libc_free(Returned(block));
}
#pragma GCC visibility pop

namespace dov::bench {

bool HeapWatched() {
    return true;
}
std::ptrdiff_t HeapBytes() {
    return heapBytes;
}
std::ptrdiff_t HeapPeak() {
    return heapPeak;
}
void ResetHeapPeak() {
    // Bytes still held stay in the peak, so it never starts below the current count.
    heapPeak = heapBytes;
}

} // namespace dov::bench
