#include "platform/device_bitmap.h"
#include "platform/messages.h"

#include <windows.h>

#include <mutex>
#include <set>

namespace dov::platform {
namespace {

std::mutex askingLock;
std::set<DWORD> askingThreads;

int AskRetry(HWND owner, const char* text, const char* caption) {
    std::unique_lock lock(askingLock);
    askingThreads.insert(GetCurrentThreadId());
    lock.unlock();
    const int answer = MessageBoxA(owner, text, caption, MB_ICONWARNING | MB_RETRYCANCEL);
    lock.lock();
    askingThreads.erase(GetCurrentThreadId());
    return answer;
}

BOOL CALLBACK PressCancel(HWND window, LPARAM /*unused*/) {
    if (GetDlgItem(window, IDRETRY) != nullptr)
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

} // namespace

Answer ShowWarning(const std::string& caption, const std::string& text, Buttons buttons,
                   void* ownerWindow) {
    const auto owner = static_cast<HWND>(ownerWindow);
    if (buttons == Buttons::RetryCancel)
        return AskRetry(owner, text.c_str(), caption.c_str()) == IDRETRY ? Answer::Retry
                                                                         : Answer::Cancel;
    return MessageBoxA(owner, text.c_str(), caption.c_str(), MB_ICONWARNING | MB_OK) == IDOK
               ? Answer::Ok
               : Answer::Cancel;
}

void CancelRetryBoxes() {
    const std::lock_guard lock(askingLock);
    for (const DWORD thread : askingThreads)
        EnumThreadWindows(thread, PressCancel, 0);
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

void* CreateDeviceBitmap(void* deviceContext, std::span<const uint8_t> info,
                         std::span<const uint8_t> rows) {
    const auto* bitmap = reinterpret_cast<const BITMAPINFO*>(info.data());
    return CreateDIBitmap(static_cast<HDC>(deviceContext), &bitmap->bmiHeader, CBM_INIT,
                          rows.data(), bitmap, DIB_RGB_COLORS);
}

bool DestroyDeviceBitmap(void* bitmap) {
    return DeleteObject(bitmap) != 0;
}

} // namespace dov::platform
