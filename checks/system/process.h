// What a fault case asks of its own process: how much it holds, and a disk that is full.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dov::faults {

// Bytes handed out by the allocator and not yet freed, those of large blocks mapped on their own
// included.
size_t HeapInUse();

// While it lives, no file of this process grows beyond `bytes`: a write past that fails as it
// would on a full disk, and files already larger can be read but not lengthened.
class FullDisk {
public:
    explicit FullDisk(uint64_t bytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace dov::faults
