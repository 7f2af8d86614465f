/*
 * Picks the driver that serves the readers: a module lying beside the calling library if it
 * exports the entry, otherwise the system's own. The module's table of C functions is wrapped in
 * the driver interfaces, and its error codes pass through unchanged. Each opened handle takes its
 * own module reference and copy of the table, so it can outlive the driver that opened it.
 */
#include "platform/usb_driver.h"

#include "platform/module.h"
#include "portable/system_driver.h"

#include <array>
#include <utility>

namespace dov::platform {
namespace {

class ModuleHandle final : public DriverHandle {
public:
    ModuleHandle(Module module, const DriverModule& calls, void* handle)
        : module_(std::move(module)), calls_(calls), handle_(handle, calls.close) {}

    DriverResult Control(uint32_t code, std::span<const uint8_t> in,
                         std::span<uint8_t> out) override {
        DriverResult result;
        result.error = calls_.control(handle_.get(), code, in.data(), in.size(), out.data(),
                                      out.size(), &result.count);
        return result;
    }

    DriverReadResult Read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override {
        DriverReadResult result;
        result.error = calls_.read(handle_.get(), buffer.data(), buffer.size(),
                                   static_cast<uint32_t>(limit.count()), &result.count);
        return result;
    }

    DriverResult Write(std::span<const uint8_t> data) override {
        DriverResult result;
        result.error = calls_.write(handle_.get(), data.data(), data.size(), &result.count);
        return result;
    }

private:
    // Declared before the handle, so destroyed after it: closing runs code inside the module,
    // which must still be loaded.
    Module module_;
    DriverModule calls_;
    std::unique_ptr<void, void (*)(void*)> handle_;
};

class ModuleDriver final : public UsbDriver {
public:
    ModuleDriver(Module module, const DriverModule& calls)
        : module_(std::move(module)), calls_(calls) {}

    uint32_t Enumerate(uint32_t index, std::string& devicePath) override {
        std::array<char, 260> path{};
        // The module is offered 259 of the 260 zeroed bytes, so the last one ends the path even if
        // it fills them all.
        const uint32_t error = calls_.enumerate(index, path.data(), path.size() - 1);
        devicePath = path.data();
        return error;
    }

    uint32_t Open(const std::string& devicePath, DriverAccess access,
                  std::unique_ptr<DriverHandle>& handle) override {
        void* opened = nullptr;
        const uint32_t error = calls_.open(devicePath.c_str(), access, &opened);
        // On failure the caller's handle keeps what it held.
        if (error == 0)
            handle = std::make_unique<ModuleHandle>(module_, calls_, opened);
        return error;
    }

private:
    Module module_;
    DriverModule calls_;
};

Module LoadDriverModule() {
    const std::string name = LibraryFileName(kDriverModuleName);
    const auto beside = OwnModulePath().parent_path() / name;
    // With an error code, exists does not throw; a folder that cannot be examined counts as
    // holding no module.
    std::error_code ignored;
    if (!std::filesystem::exists(beside, ignored))
        return {};
    // A machine has one driver, however many copies of a library talk to it.
    const Module loaded = Module::FindLoaded(name);
    return loaded ? loaded : Module::Load(beside);
}

} // namespace

std::unique_ptr<UsbDriver> ConnectUsbDriver() {
    const Module module = LoadDriverModule();
    // Without the export, control falls through to the system's driver.
    if (const auto entry = module.Symbol<DriverModuleEntry>(kDriverModuleEntry))
        return std::make_unique<ModuleDriver>(module, *entry());
    return ConnectSystemDriver();
}

} // namespace dov::platform
