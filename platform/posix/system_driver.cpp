#include "portable/system_driver.h"

namespace dov::platform {
namespace {

class NoDriver final : public UsbDriver {
public:
    uint32_t Enumerate(uint32_t /*index*/, std::string& /*devicePath*/) override {
        return kDriverNoMoreItems;
    }

    uint32_t Open(const std::string& /*devicePath*/, DriverAccess /*access*/,
                  std::unique_ptr<DriverHandle>& /*handle*/) override {
        return kDriverFileNotFound;
    }
};

} // namespace

std::unique_ptr<UsbDriver> ConnectSystemDriver() {
    return std::make_unique<NoDriver>();
}

} // namespace dov::platform
