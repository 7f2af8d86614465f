#pragma once

#include <functional>

namespace dov::platform {

// The hidden window and the message loop that a TWAIN application must have, for a console program.
// Linux has neither: there the handle and every message are null.
class EventWindow {
public:
    EventWindow();
    EventWindow(const EventWindow&) = delete;
    EventWindow& operator=(const EventWindow&) = delete;
    ~EventWindow();

    [[nodiscard]] void* handle() const { return handle_; }

    // Offers the thread's next message to `takes`, and dispatches it if that declines. False when
    // there was none, after a short pause.
    bool Pump(const std::function<bool(void* message)>& takes) const;

private:
    void* handle_ = nullptr;
};

} // namespace dov::platform
