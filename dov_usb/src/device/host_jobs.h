// An older reader that leaves its optical codeline to the host asks for each document's strip to be
// read on a thread of its own. Those threads, and the semaphore that they share with the reception
// of images, belong to the open reader.
#pragma once

#include "base/poll.h"
#include "base/worker_thread.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

namespace dov::usb {

class HostJobs {
public:
    HostJobs() = default;
    HostJobs(const HostJobs&) = delete;
    HostJobs& operator=(const HostJobs&) = delete;
    ~HostJobs() { close(); }

    // The semaphore: a strip is read, or an image received, by one thread at a time. False when the
    // wait ran out, or once the reader is closing.
    [[nodiscard]] bool acquire(Milliseconds limit);
    void release();

    // DOV_ST_WRONG_STATE once the reader is closing. `job` must not throw.
    DOV_STATUS start(std::function<void()> job);

    // Wakes every thread that waits for the semaphore, refuses further jobs and waits until every
    // job has ended. Their exchanges fail at once once the link is closed.
    void close();

private:
    struct Job {
        WorkerThread thread;
        std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    };

    std::mutex mutex_;
    std::condition_variable released_;
    bool taken_ = false;
    bool closed_ = false;
    std::list<Job> jobs_;
};

// Holds the semaphore for its own lifetime.
class HostJobHold {
public:
    HostJobHold(HostJobs& jobs, Milliseconds limit)
        : jobs_(jobs.acquire(limit) ? &jobs : nullptr) {}
    HostJobHold(const HostJobHold&) = delete;
    HostJobHold& operator=(const HostJobHold&) = delete;
    ~HostJobHold() {
        if (jobs_)
            jobs_->release();
    }

    explicit operator bool() const { return jobs_ != nullptr; }

private:
    HostJobs* jobs_;
};

} // namespace dov::usb
