/*
 * Starts the first document's thread and joins threads, oldest first, until none is left. Each
 * thread may add its successor through startNext(), and the atomics and the guarded queue carry
 * what they share. The document reset after a failure waits until every thread has been joined.
 */
#include "runs/chain.h"

#include "device/device.h"
#include "dov_usb.h"

namespace dov::usb {

PublicCode DOV_AUTO_EX_CONTEXT::run() {
    DOV_TRY(startNext());
    // A thread hands in its successor before it ends, so none is left when none is to be had.
    while (std::optional<WorkerThread> thread = takeThread())
        thread->join();

    if (failed())
        DOV_Reset(kDeviceHandle, DOV_RESET_DOCUMENTS);
    return firstError_.load();
}

DOV_STATUS DOV_AUTO_EX_CONTEXT::startNext() {
    // The limit goes by documents fed, not threads started, so a thread must count its own
    // document before calling this.
    if (settings_.count != 0 && started_ >= settings_.count)
        return DOV_ST_OK;

    WorkerThread thread;
    // Raised before the start: a quick thread could otherwise lower the count first and wrap it
    // below 0.
    ++running_;
    const DOV_STATUS status = thread.start([this] {
        Doc_HandleChainedDocument(*this);
        --running_;
    });
    if (Failed(status))
        --running_;
    unjoined_.update([&](auto& threads) { threads.push_back(std::move(thread)); });
    return status;
}

void DOV_AUTO_EX_CONTEXT::fail(PublicCode error) {
    DOV_RESULT none = DOV_ERR_OK;
    // Only the first error replaces DOV_ERR_OK; later ones are dropped.
    firstError_.compare_exchange_strong(none, error.value());
}

std::optional<WorkerThread> DOV_AUTO_EX_CONTEXT::takeThread() {
    return unjoined_.update([](auto& threads) {
        std::optional<WorkerThread> oldest;
        if (!threads.empty()) {
            oldest = std::move(threads.front());
            threads.pop_front();
        }
        return oldest;
    });
}

} // namespace dov::usb
