// What this process holds, as Linux counts it, for benchmarks that look for leaks and growth.
#pragma once

#include <cstddef>

namespace dov::test::process {

// The threads that can still run code of this process: a joined thread that the kernel has yet to
// take off /proc/self/task is not one.
int Threads();
int OpenFiles(); // the entries of /proc/self/fd

long ResidentKiB();     // VmRSS
long PeakResidentKiB(); // VmHWM: the highest VmRSS since the start or since ForgetPeakResident
void ForgetPeakResident();

// The bytes that malloc has handed out and not had back.
size_t HeapInUse();

} // namespace dov::test::process
