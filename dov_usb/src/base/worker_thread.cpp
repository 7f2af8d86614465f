#include "base/worker_thread.h"

#include <system_error>

namespace dov::usb {

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    join();
    library_ = std::move(other.library_);
    thread_ = std::move(other.thread_);
    return *this;
}

DOV_STATUS WorkerThread::start(std::function<void()> work) {
    join();
    platform::Module library = platform::HoldOwnModuleForThreads();
    try {
        thread_ = std::thread(std::move(work));
    } catch (const std::system_error&) {
        return DOV_ST_THREAD_START;
    }
    library_ = std::move(library);
    return DOV_ST_OK;
}

void WorkerThread::join() noexcept {
    // A thread becomes its own owner when the reader is taken from under a run as it starts.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    if (thread_.joinable())
        thread_.join();
    library_ = {};
}

} // namespace dov::usb
