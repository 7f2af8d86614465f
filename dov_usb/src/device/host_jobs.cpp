/*
 * Runs jobs on threads of their own and hands out a semaphore built from a flag and a condition
 * variable. One mutex guards the flag, the closing mark and the job list. Closing marks first,
 * then wakes the waiters, and joins last.
 */
#include "device/host_jobs.h"

namespace dov::usb {

bool HostJobs::acquire(Milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Closing also ends the wait, so `closed_` is looked at again before the semaphore is taken.
    if (!released_.wait_for(lock, limit, [this] { return closed_ || !taken_; }) || closed_)
        return false;
    taken_ = true;
    return true;
}

void HostJobs::release() {
    const std::lock_guard lock(mutex_);
    taken_ = false;
    released_.notify_one();
}

DOV_STATUS HostJobs::start(std::function<void()> job) {
    // Declared before the lock and so destroyed after it is released: joining the ended threads
    // does not hold the mutex.
    std::list<Job> finished;
    const std::lock_guard lock(mutex_);
    if (closed_)
        return DOV_ST_WRONG_STATE;
    // The threads of earlier documents are joined as they are found to have ended.
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        const auto next = std::next(it);
        if (*it->ended)
            finished.splice(finished.end(), jobs_, it);
        it = next;
    }
    Job& added = jobs_.emplace_back();
    const DOV_STATUS status = added.thread.start([job = std::move(job), ended = added.ended] {
        job();
        *ended = true;
    });
    if (Failed(status))
        jobs_.pop_back();
    return status;
}

void HostJobs::close() {
    // The jobs are moved out and joined without the mutex, because a running job needs it to call
    // release() and could otherwise never end.
    std::list<Job> jobs;
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        released_.notify_all();
        jobs.swap(jobs_);
    }
    for (Job& job : jobs)
        job.thread.join();
}

} // namespace dov::usb
