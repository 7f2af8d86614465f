// The bytes that the process has taken from the C library's allocator, and their peak, where the
// system lets a program watch every allocation.
#pragma once

#include <cstddef>

namespace dov::bench {

bool HeapWatched();
std::ptrdiff_t HeapBytes();
std::ptrdiff_t HeapPeak();
void ResetHeapPeak(); // the peak := the bytes held now

} // namespace dov::bench
