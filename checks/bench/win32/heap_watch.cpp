#include "heap_watch.h"

// The libraries allocate from the C runtime's DLL, whose allocator a program cannot stand in for.
namespace dov::bench {

bool HeapWatched() {
    return false;
}
std::ptrdiff_t HeapBytes() {
    return 0;
}
std::ptrdiff_t HeapPeak() {
    return 0;
}
void ResetHeapPeak() {}

} // namespace dov::bench
