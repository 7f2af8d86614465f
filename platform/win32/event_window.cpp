#include "platform/event_window.h"

#include <windows.h>

namespace dov::platform {

EventWindow::EventWindow()
    : handle_(
          CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)) {}

EventWindow::~EventWindow() {
    DestroyWindow(static_cast<HWND>(handle_));
}

bool EventWindow::Pump(const std::function<bool(void*)>& takes) const {
    MSG message{};
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        Sleep(1);
        return false;
    }
    if (!takes(&message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

} // namespace dov::platform
