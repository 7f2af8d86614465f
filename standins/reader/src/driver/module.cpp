// The kernel driver's five calls.
#include "driver/bus.h"
#include "driver/descriptors.h"
#include "platform/driver_module.h"

#include <algorithm>

namespace dov::sim {
namespace {

using namespace platform;

enum ControlCode : uint32_t {
    kGetDescriptor = 0x80942006,
    kClaim = 0x80942024,
    kSetTimeout = 0x80942040,
    kGetInterface = 0x80942050,
    kRelease = 0x80942054,
    kBindPipe = 0x80942078,
    kResetPipe = 0x80942080,
    kAbortPipe = 0x80942084,
    kSetTransferSize = 0x80942090,
};
constexpr uint32_t kReaderInUse = 0xE0001005;

struct Handle {
    std::shared_ptr<Device> device;
    int connection;
    DriverAccess access;
    uint8_t endpoint = 0;

    bool connected() const { return device->connection() == connection; }
};

std::string PathOf(size_t port) {
    return "sim/port" + std::to_string(port);
}

uint32_t Refuse(Handle& handle, const char* what) {
    handle.device->Report(what);
    return kDriverInvalidParameter;
}

uint32_t Answer(const Bytes& answer, std::span<uint8_t> out, size_t& count) {
    count = std::min(answer.size(), out.size());
    std::copy_n(answer.begin(), count, out.begin());
    return answer.empty() ? kDriverInvalidParameter : 0;
}

// Configuration 1, with transfers of up to 0x20000 bytes.
bool IsClaimBlock(std::span<const uint8_t> in) {
    Bytes expected(260);
    expected[2] = 1;
    expected[10] = 2;
    return std::equal(in.begin(), in.end(), expected.begin(), expected.end());
}

uint32_t Obey(Handle& handle, uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out,
              size_t& count) {
    enum DescriptorRequest : size_t { kType = 4, kIndex = 5, kRequestSize = 8 };
    Device& device = *handle.device;
    switch (code) {
    case kClaim:
        if (!IsClaimBlock(in))
            return Refuse(handle, "malformed claim");
        return device.Claim(&handle) ? 0 : kReaderInUse;
    case kGetDescriptor:
        if (in.size() != kRequestSize)
            return Refuse(handle, "malformed descriptor request");
        return Answer(UsbDescriptor(device, in[kType], in[kIndex]), out, count);
    case kGetInterface: return Answer(InterfaceDescription(device), out, count);
    case kBindPipe:
        if (in.size() != 1 || (in[0] != kInEndpoint && in[0] != kOutEndpoint))
            return Refuse(handle, "no such endpoint");
        handle.endpoint = in[0];
        return 0;
    case kSetTimeout: return in.size() == 8 ? 0 : Refuse(handle, "malformed pipe time-out");
    case kSetTransferSize: return in.size() == 4 ? 0 : Refuse(handle, "malformed transfer size");
    case kAbortPipe:
        device.aborts += handle.endpoint == kOutEndpoint ? 1 : 0;
        device.AbortPipes();
        return 0;
    case kResetPipe:
    case kRelease: return 0; // the claim ends with its handle
    default: return Refuse(handle, "unknown control code");
    }
}

uint32_t Enumerate(uint32_t index, char* path, size_t capacity) {
    const auto devices = AttachedDevices();
    for (size_t port = 0; port < devices.size(); ++port) {
        const std::lock_guard lock(devices[port]->mutex);
        if (devices[port]->plugged() && index-- == 0) {
            std::snprintf(path, capacity, "%s", PathOf(port).c_str());
            return 0;
        }
    }
    return kDriverNoMoreItems;
}

uint32_t Open(const char* path, DriverAccess access, void** handle) {
    const auto devices = AttachedDevices();
    for (size_t port = 0; port < devices.size(); ++port) {
        const std::lock_guard lock(devices[port]->mutex);
        if (devices[port]->plugged() && PathOf(port) == path) {
            ++devices[port]->openHandles;
            *handle = new Handle{devices[port], devices[port]->connection(), access};
            return 0;
        }
    }
    return kDriverFileNotFound;
}

void Close(void* opaque) {
    const std::unique_ptr<Handle> handle(static_cast<Handle*>(opaque));
    const std::lock_guard lock(handle->device->mutex);
    handle->device->ReleaseClaim(handle.get());
    --handle->device->openHandles;
}

template <class Call>
uint32_t OnHandle(void* opaque, size_t* count, Call call) {
    *count = 0;
    Handle& handle = *static_cast<Handle*>(opaque);
    std::unique_lock lock(handle.device->mutex);
    try {
        return handle.connected() ? call(handle, lock) : kDriverNotConnected;
    } catch (const std::exception&) {
        return kDriverGeneralFailure;
    }
}

uint32_t Control(void* opaque, uint32_t code, const uint8_t* in, size_t inSize, uint8_t* out,
                 size_t outSize, size_t* count) {
    return OnHandle(opaque, count, [&](Handle& handle, auto& /*lock*/) {
        return Obey(handle, code, {in, inSize}, {out, outSize}, *count);
    });
}

uint32_t Read(void* opaque, uint8_t* buffer, size_t size, uint32_t /*limitMs*/, size_t* count) {
    return OnHandle(opaque, count, [&](Handle& handle, auto& /*lock*/) {
        if (handle.endpoint != kInEndpoint || handle.access == DriverAccess::Write)
            return Refuse(handle, "a read on a handle that is not the IN pipe's");
        return handle.device->Read({buffer, size}, *count);
    });
}

uint32_t Write(void* opaque, const uint8_t* data, size_t size, size_t* count) {
    return OnHandle(opaque, count, [&](Handle& handle, auto& lock) {
        if (handle.endpoint != kOutEndpoint || handle.access == DriverAccess::OverlappedRead)
            return Refuse(handle, "a write on a handle that is not the OUT pipe's");
        return handle.device->Write(lock, {data, size}, *count);
    });
}

constexpr DriverModule kModule = {Enumerate, Open, Close, Control, Read, Write};

} // namespace
} // namespace dov::sim

extern "C" DOV_SIM_API const dov::platform::DriverModule* DovDriverModule() {
    return &dov::sim::kModule;
}
