#include "platform/exit_hook.h"

#include <cxxabi.h>

#include <utility>

namespace dov::platform {

// Unlike atexit, this can be taken back: the hook's address stands where a library's handle would.
ExitHook::ExitHook(std::function<void()> action) : action_(std::move(action)) {
    const auto run = [](void* hook) {
        if (const auto taken = std::exchange(static_cast<ExitHook*>(hook)->action_, nullptr))
            taken();
    };
    abi::__cxa_atexit(run, this, this);
}

ExitHook::~ExitHook() {
    action_ = nullptr;
    abi::__cxa_finalize(this);
}

} // namespace dov::platform
