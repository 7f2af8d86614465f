#include "platform/device_bitmap.h"
#include "platform/messages.h"

#include <windows.h>

namespace dov::platform {

Answer ShowWarning(const std::string& caption, const std::string& text, Buttons buttons,
                   void* ownerWindow) {
    const UINT style = MB_ICONWARNING | (buttons == Buttons::RetryCancel ? MB_RETRYCANCEL : MB_OK);
    switch (MessageBoxA(static_cast<HWND>(ownerWindow), text.c_str(), caption.c_str(), style)) {
    case IDOK: return Answer::Ok;
    case IDRETRY: return Answer::Retry;
    default: return Answer::Cancel;
    }
}

void PumpOneMessage(void* dialog) {
    MSG message{};
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return;
    if (dialog != nullptr && IsDialogMessageA(static_cast<HWND>(dialog), &message))
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void* CreateDeviceBitmap(void* deviceContext, std::span<const std::uint8_t> info,
                         std::span<const std::uint8_t> rows) {
    const auto* bitmap = reinterpret_cast<const BITMAPINFO*>(info.data());
    return CreateDIBitmap(static_cast<HDC>(deviceContext), &bitmap->bmiHeader, CBM_INIT,
                          rows.data(), bitmap, DIB_RGB_COLORS);
}

bool DestroyDeviceBitmap(void* bitmap) {
    return DeleteObject(bitmap) != 0;
}

} // namespace dov::platform
