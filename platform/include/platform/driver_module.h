// What a module exports to take the USB kernel driver's place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dov::platform {

// Error codes are those of Windows on every system; 0 is success.
inline constexpr std::uint32_t kDriverFileNotFound = 2;
inline constexpr std::uint32_t kDriverInvalidHandle = 6;
inline constexpr std::uint32_t kDriverGeneralFailure = 31;
inline constexpr std::uint32_t kDriverInvalidParameter = 87;
inline constexpr std::uint32_t kDriverTimeout = 258;
inline constexpr std::uint32_t kDriverNoMoreItems = 259;
inline constexpr std::uint32_t kDriverNotConnected = 1167;

enum class DriverAccess : std::uint32_t { ReadWrite, OverlappedRead, Write };

// Every function may be called from any thread, and `control` and `close` also while the process
// is ending, after the module's static objects are destroyed: a handle must own what it uses.
struct DriverModule {
    // Stores the terminated path of the index-th attached reader.
    std::uint32_t (*enumerate)(std::uint32_t index, char* path, std::size_t capacity);
    std::uint32_t (*open)(const char* path, DriverAccess access, void** handle);
    void (*close)(void* handle);
    std::uint32_t (*control)(void* handle, std::uint32_t code, const std::uint8_t* in,
                             std::size_t inSize, std::uint8_t* out, std::size_t outSize,
                             std::size_t* count);
    // Gives kDriverTimeout when nothing arrives within the limit.
    std::uint32_t (*read)(void* handle, std::uint8_t* buffer, std::size_t size,
                          std::uint32_t limitMs, std::size_t* count);
    std::uint32_t (*write)(void* handle, const std::uint8_t* data, std::size_t size,
                           std::size_t* count);
};

inline constexpr const char* kDriverModuleName = "dov_simdrv";

// The module's one export that the platform layer needs, with C linkage.
inline constexpr const char* kDriverModuleEntry = "DovDriverModule";
using DriverModuleEntry = const DriverModule* (*)();

} // namespace dov::platform
