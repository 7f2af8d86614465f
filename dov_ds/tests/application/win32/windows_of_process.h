#pragma once

#include <windows.h>

#include <string>

namespace dov::test {

// This process's visible dialog that has the item, or null. Other tests' dialogs share the
// desktop.
inline HWND FindDialogWith(int item) {
    for (HWND window = nullptr;
         (window = FindWindowExA(nullptr, window, "#32770", nullptr)) != nullptr;) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            GetDlgItem(window, item) != nullptr)
            return window;
    }
    return nullptr;
}

inline std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace dov::test
