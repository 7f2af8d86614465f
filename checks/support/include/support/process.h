// What this process holds, as Linux counts it, for benchmarks that look for leaks and growth.
#pragma once

#include <cstddef>

namespace dov::test::process {

int Threads();   // the entries of /proc/self/task
int OpenFiles(); // the entries of /proc/self/fd

long ResidentKiB();     // VmRSS
long PeakResidentKiB(); // VmHWM: the highest VmRSS since the start or since ForgetPeakResident
void ForgetPeakResident();

// The bytes that malloc has handed out and not had back.
size_t HeapInUse();

} // namespace dov::test::process
