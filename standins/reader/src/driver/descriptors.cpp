#include "driver/descriptors.h"

namespace dov::sim {
namespace {

enum DescriptorType : uint8_t { kDeviceType = 1, kStringType = 3 };
enum StringIndex : uint8_t { kManufacturer = 1, kProduct = 2 };
constexpr uint16_t kVendorId = 'D' << 8 | 'V';
constexpr uint16_t kProductId = 0x0001;

void AppendLe16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

Bytes DeviceDescriptor(const Device& device) {
    // Length, type, USB 2.0, vendor's own class, 64-byte control packets.
    Bytes descriptor = {18, kDeviceType, 0x00, 0x02, 0xFF, 0, 0, 64};
    AppendLe16(descriptor, kVendorId);
    AppendLe16(descriptor, kProductId);
    const uint16_t release = device.machine.hardware.older() ? 0x0200 : 0x0300;
    AppendLe16(descriptor, device.config.usbRelease.value_or(release));
    // The strings, no serial-number string, one configuration.
    for (const int field : {int{kManufacturer}, int{kProduct}, 0, 1})
        descriptor.push_back(static_cast<uint8_t>(field));
    return descriptor;
}

Bytes StringDescriptor(const std::string& text) {
    Bytes descriptor = {static_cast<uint8_t>(2 + 2 * text.size()), kStringType};
    for (const unsigned char c : text)
        AppendLe16(descriptor, c);
    return descriptor;
}

} // namespace

Bytes UsbDescriptor(const Device& device, uint8_t type, uint8_t index) {
    if (type == kDeviceType)
        return DeviceDescriptor(device);
    if (type == kStringType && index == kProduct)
        return StringDescriptor(device.config.model);
    if (type == kStringType && index == kManufacturer)
        return StringDescriptor(device.config.manufacturer.value_or("DOV simulator"));
    return {};
}

Bytes InterfaceDescription(const Device& device) {
    enum Field : size_t { kFirstPipe = 270, kSecondPipe = 286, kSize = 776 };
    const bool inFirst = device.config.interfaceKind == 1;
    Bytes description(kSize);
    description[kFirstPipe] = inFirst ? kInEndpoint : kOutEndpoint;
    description[kSecondPipe] = inFirst ? kOutEndpoint : kInEndpoint;
    return description;
}

} // namespace dov::sim
