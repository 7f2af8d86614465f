#pragma once

#include <functional>

namespace dov::platform {

// Runs an action if the process exits while this object lives.
//
// An exiting Linux process destroys the libraries that were loaded last first, under the feet of
// any thread that still calls them. The action runs before any library that was loaded when the
// hook was made is destroyed, and may destroy the hook. Windows kills the threads first, so there
// the action never runs.
class ExitHook {
public:
    explicit ExitHook(std::function<void()> action);
    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;
    ~ExitHook();

private:
    std::function<void()> action_;
};

} // namespace dov::platform
