// The readers' USB driver. The module dov_simdrv takes its place when it lies beside the calling
// library (driver_module.h); Linux has no other, and finds no reader without it.
#pragma once

#include "platform/driver_module.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace dov::platform {

struct DriverResult {
    uint32_t error = 0; // a Windows error code, or one of the driver's own
    size_t count = 0;   // bytes transferred

    [[nodiscard]] bool ok() const { return error == 0; }
};

struct DriverReadResult : DriverResult {
    bool started = true; // false when the driver refused the read outright

    [[nodiscard]] bool timedOut() const { return error == kDriverTimeout; }
};

// One open handle on a reader; closed when destroyed.
class DriverHandle {
public:
    virtual ~DriverHandle() = default;

    virtual DriverResult Control(uint32_t code, std::span<const uint8_t> in,
                                 std::span<uint8_t> out) = 0;

    // A read that outlasts the limit is cancelled, and has let go of the buffer on return.
    virtual DriverReadResult Read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) = 0;

    // Writes and flushes.
    virtual DriverResult Write(std::span<const uint8_t> data) = 0;
};

class UsbDriver {
public:
    virtual ~UsbDriver() = default;

    // Both give 0 or an error code; past the last reader it is kDriverNoMoreItems.
    virtual uint32_t Enumerate(uint32_t index, std::string& devicePath) = 0;
    virtual uint32_t Open(const std::string& devicePath, DriverAccess access,
                          std::unique_ptr<DriverHandle>& handle) = 0;
};

// Never null. Keep it for as long as the library is loaded: a driver module is unloaded, and
// forgets its readers, when this object and its handles are gone.
std::unique_ptr<UsbDriver> ConnectUsbDriver();

} // namespace dov::platform
