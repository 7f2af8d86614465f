// The desktop's services, on a system where the libraries have no desktop.
#include "platform/device_bitmap.h"
#include "platform/messages.h"

#include <cstdio>

namespace dov::platform {

Answer ShowWarning(const std::string& caption, const std::string& text, Buttons /*buttons*/,
                   void* /*ownerWindow*/) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return Answer::Cancel;
}

void CancelRetryBoxes() {}

void PumpOneMessage(void* /*dialog*/) {}

void* CreateDeviceBitmap(void* /*deviceContext*/, std::span<const uint8_t> /*info*/,
                         std::span<const uint8_t> /*rows*/) {
    return nullptr;
}

bool DestroyDeviceBitmap(void* /*bitmap*/) {
    return false;
}

} // namespace dov::platform
