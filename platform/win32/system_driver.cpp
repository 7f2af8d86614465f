#include "portable/system_driver.h"

#include <windows.h>

#include <objbase.h>
#include <setupapi.h>

#include <utility>
#include <vector>

namespace dov::platform {
namespace {

static_assert(kDriverTimeout == WAIT_TIMEOUT && kDriverNoMoreItems == ERROR_NO_MORE_ITEMS);

template <auto Close>
struct Closer {
    void operator()(void* handle) const { Close(handle); }
};
using Handle = std::unique_ptr<void, Closer<CloseHandle>>;
using DeviceList = std::unique_ptr<void, Closer<SetupDiDestroyDeviceInfoList>>;

DriverResult ResultOf(BOOL succeeded, DWORD count) {
    return {succeeded ? 0 : static_cast<uint32_t>(GetLastError()), count};
}

// Every request carries an OVERLAPPED record: the read handle demands one, the others ignore it.
class KernelHandle final : public DriverHandle {
public:
    KernelHandle(Handle file, Handle completion)
        : file_(std::move(file)), completion_(std::move(completion)) {}

    DriverResult Control(uint32_t code, std::span<const uint8_t> in,
                         std::span<uint8_t> out) override {
        OVERLAPPED request = NewRequest();
        DWORD count = 0;
        BOOL done = DeviceIoControl(file_.get(), code, const_cast<uint8_t*>(in.data()),
                                    static_cast<DWORD>(in.size()), out.data(),
                                    static_cast<DWORD>(out.size()), &count, &request);
        if (!done && GetLastError() == ERROR_IO_PENDING)
            done = GetOverlappedResult(file_.get(), &request, &count, TRUE);
        return ResultOf(done, count);
    }

    DriverReadResult Read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override {
        OVERLAPPED request = NewRequest();
        DWORD count = 0;
        if (ReadFile(file_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &count,
                     &request))
            return {{0, count}};
        if (GetLastError() != ERROR_IO_PENDING)
            return {ResultOf(FALSE, 0), false};

        const bool inTime = WaitForSingleObject(completion_.get(),
                                                static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
        if (!inTime)
            CancelIo(file_.get());
        // Until a cancelled read completes, the driver may still write to the buffer and the
        // record.
        const BOOL done = GetOverlappedResult(file_.get(), &request, &count, TRUE);
        return {inTime ? ResultOf(done, count) : DriverResult{kDriverTimeout, 0}};
    }

    DriverResult Write(std::span<const uint8_t> data) override {
        DWORD count = 0;
        const BOOL done =
            WriteFile(file_.get(), data.data(), static_cast<DWORD>(data.size()), &count, nullptr);
        const DriverResult result = ResultOf(done, count);
        FlushFileBuffers(file_.get());
        return result;
    }

private:
    OVERLAPPED NewRequest() {
        ResetEvent(completion_.get());
        OVERLAPPED request{};
        request.hEvent = completion_.get();
        return request;
    }

    Handle file_;
    Handle completion_;
};

uint32_t ReadDevicePath(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& device, std::string& path) {
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailA(list, &device, nullptr, 0, &size, nullptr);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return GetLastError();

    std::vector<std::byte> storage(size + sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
    detail->cbSize = sizeof(*detail);
    if (!SetupDiGetDeviceInterfaceDetailA(list, &device, detail, size, nullptr, nullptr))
        return GetLastError();
    path = detail->DevicePath;
    return 0;
}

class KernelDriver final : public UsbDriver {
public:
    uint32_t Enumerate(uint32_t index, std::string& devicePath) override {
        GUID interfaceClass{};
        if (FAILED(IIDFromString(L"{" DOV_DRIVER_GUID "}", &interfaceClass)))
            return ERROR_INVALID_PARAMETER;

        HDEVINFO present = SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr,
                                                DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (present == INVALID_HANDLE_VALUE)
            return GetLastError();
        const DeviceList list(present);

        SP_DEVICE_INTERFACE_DATA device{};
        device.cbSize = sizeof(device);
        if (!SetupDiEnumDeviceInterfaces(present, nullptr, &interfaceClass, index, &device))
            return GetLastError();
        return ReadDevicePath(present, device, devicePath);
    }

    uint32_t Open(const std::string& devicePath, DriverAccess access,
                  std::unique_ptr<DriverHandle>& handle) override {
        Handle completion(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        if (!completion)
            return GetLastError();

        const bool overlapped = access == DriverAccess::OverlappedRead;
        const DWORD rights =
            (access != DriverAccess::Write ? GENERIC_READ : 0) | (overlapped ? 0 : GENERIC_WRITE);
        HANDLE file =
            CreateFileA(devicePath.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return GetLastError();
        handle = std::make_unique<KernelHandle>(Handle(file), std::move(completion));
        return 0;
    }
};

} // namespace

std::unique_ptr<UsbDriver> ConnectSystemDriver() {
    return std::make_unique<KernelDriver>();
}

} // namespace dov::platform
