// What the reader tells of itself on the control pipe.
#pragma once

#include "driver/device.h"

namespace dov::sim {

inline constexpr uint8_t kInEndpoint = 0x82;
inline constexpr uint8_t kOutEndpoint = 0x01;

// Empty when the reader has no such descriptor.
Bytes UsbDescriptor(const Device& device, uint8_t type, uint8_t index);

Bytes InterfaceDescription(const Device& device);

} // namespace dov::sim
