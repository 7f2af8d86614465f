#include "platform/event_window.h"

#include <chrono>
#include <thread>

namespace dov::platform {

EventWindow::EventWindow() = default;

EventWindow::~EventWindow() {
    handle_ = nullptr;
}

bool EventWindow::Pump(const std::function<bool(void*)>& takes) const {
    if (takes(nullptr))
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
}

} // namespace dov::platform
