#include "platform/system.h"

#include "platform/thread_priority.h"

#include <windows.h>

namespace dov::platform {

std::string SystemErrorText(uint32_t code) {
    constexpr DWORD kLongestText = 1024;
    std::string text(kLongestText, '\0');
    text.resize(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text.data(),
                               kLongestText, nullptr));
    // The system ends its texts with a line break.
    text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
}

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

bool SetPriority(ThreadPriority priority) {
    const int level = priority == ThreadPriority::Highest       ? THREAD_PRIORITY_HIGHEST
                      : priority == ThreadPriority::AboveNormal ? THREAD_PRIORITY_ABOVE_NORMAL
                                                                : THREAD_PRIORITY_NORMAL;
    return SetThreadPriority(GetCurrentThread(), level) != 0;
}

} // namespace dov::platform
