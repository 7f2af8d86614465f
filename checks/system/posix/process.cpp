#include "process.h"

#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <stdexcept>

namespace dov::faults {
namespace {

void SetFileSizeLimit(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("cannot limit the size of files");
}

} // namespace

size_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The kernel's file-size limit stands in for a full disk: a write that would pass it fails with
// EFBIG, as one on a full disk fails with ENOSPC, and it needs no privilege and no file system of
// its own. Its signal would end the process, so it is ignored and the write just fails.
FullDisk::FullDisk(uint64_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    SetFileSizeLimit(bytes);
}

FullDisk::~FullDisk() {
    SetFileSizeLimit(RLIM_INFINITY);
}

} // namespace dov::faults
