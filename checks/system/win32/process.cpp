#include "process.h"

#include "support/process.h"

#include <stdexcept>

namespace dov::faults {

size_t HeapInUse() {
    return test::process::HeapInUse();
}

// A full disk is made of Linux's limit on the size of a process's files, which a Windows program
// cannot set for itself.
FullDisk::FullDisk(uint64_t /*bytes*/) {
    throw std::runtime_error("a Windows program cannot make its disk full");
}

FullDisk::~FullDisk() = default;

} // namespace dov::faults
