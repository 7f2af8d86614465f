#pragma once

#include "base/status.h"
#include "platform/module.h"

#include <functional>
#include <thread>

namespace dov::usb {

// A thread that its owner joins. Where detach cannot wait for a thread, it keeps this library
// loaded until then.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(WorkerThread&&) noexcept = default;
    WorkerThread& operator=(WorkerThread&& other) noexcept;
    ~WorkerThread() { join(); }

    // DOV_ST_THREAD_START when the system has no thread to give. `work` must not throw.
    DOV_STATUS start(std::function<void()> work);
    void join() noexcept;

private:
    platform::Module library_;
    std::thread thread_;
};

// Runs `step`, which gives a status of either type, where no export's barrier stands above it.
template <class Step>
auto CatchingAll(Step step) noexcept -> decltype(step()) {
    try {
        return step();
    } catch (...) {
        return DOV_ST_NO_MEMORY;
    }
}

} // namespace dov::usb
