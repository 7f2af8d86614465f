// Device-dependent bitmaps. Linux has none: there the creation fails.
#pragma once

#include <cstdint>
#include <span>

namespace dov::platform {

// `info` is a 40-byte bitmap information header followed by its palette; `rows` are bottom-up.
// Null on failure.
void* CreateDeviceBitmap(void* deviceContext, std::span<const uint8_t> info,
                         std::span<const uint8_t> rows);

bool DestroyDeviceBitmap(void* bitmap);

} // namespace dov::platform
