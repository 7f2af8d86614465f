// What a module exports to take the USB kernel driver's place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dov::platform {

// Error codes are those of Windows on every system; 0 is success.
inline constexpr uint32_t kDriverFileNotFound = 2;
inline constexpr uint32_t kDriverInvalidHandle = 6;
inline constexpr uint32_t kDriverGeneralFailure = 31;
inline constexpr uint32_t kDriverInvalidParameter = 87;
inline constexpr uint32_t kDriverTimeout = 258;
inline constexpr uint32_t kDriverNoMoreItems = 259;
inline constexpr uint32_t kDriverNotConnected = 1167;

enum class DriverAccess : uint32_t { ReadWrite, OverlappedRead, Write };

// Every function may be called from any thread, and `control` and `close` also while the process
// is ending, after the module's static objects are destroyed: a handle must own what it uses.
struct DriverModule {
    // Stores the terminated path of the index-th attached reader.
    uint32_t (*enumerate)(uint32_t index, char* path, size_t capacity);
    uint32_t (*open)(const char* path, DriverAccess access, void** handle);
    void (*close)(void* handle);
    uint32_t (*control)(void* handle, uint32_t code, const uint8_t* in, size_t inSize, uint8_t* out,
                        size_t outSize, size_t* count);
    // Gives kDriverTimeout when nothing arrives within the limit.
    uint32_t (*read)(void* handle, uint8_t* buffer, size_t size, uint32_t limitMs, size_t* count);
    uint32_t (*write)(void* handle, const uint8_t* data, size_t size, size_t* count);
};

inline constexpr const char* kDriverModuleName = "dov_simdrv";

// The module's one export that the platform layer needs, with C linkage.
inline constexpr const char* kDriverModuleEntry = "DovDriverModule";
using DriverModuleEntry = const DriverModule* (*)();

} // namespace dov::platform
