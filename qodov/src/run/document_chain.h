#pragma once

#include "run/error_queue.h"
#include "run/steps.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace dov::qo {

// The threads of one run. Each carries one document through all its steps, and starts the next as
// soon as the reader has taken its own, so the paper never waits for the host's work on the images.
class DocumentChain {
public:
    struct Outcome {
        uint32_t done = 0;
        bool anyFailed = false;
    };

    // `nextIndex` is left at the first index that the application has not heard of.
    DocumentChain(const RunSettings& run, uint32_t& nextIndex, ErrorQueue& errors,
                  uint32_t* callersCount)
        : run_(run), errors_(errors), callersCount_(callersCount), nextIndex_(nextIndex) {}

    // Returns when every thread has ended. It raises only if the first could not be started.
    Outcome Run(uint32_t documents);

private:
    using Threads = std::list<std::thread>;

    void StartNextDocument(bool firstOfRun);
    void JoinThreads();

    void DocumentThread(Threads::iterator self, uint32_t index, bool firstOfRun) noexcept;
    void WaitForRoom();
    void HandleDocument(CDovDoc& doc);
    void GuideThroughReader(CDovDoc& doc);
    void Deliver(CDovDoc& doc);
    void QueueError(CDovDoc& doc, QODOV_ERROR code) noexcept;

    const RunSettings& run_;
    ErrorQueue& errors_;
    uint32_t* const callersCount_;
    std::atomic<uint32_t> done_ = 0;
    std::atomic<bool> anyFailed_ = false;

    // Only the newest thread touches these two, until it starts its successor.
    uint32_t& nextIndex_;
    uint32_t toStart_ = 0;

    std::mutex mutex_;
    std::condition_variable threadEnded_;
    Threads live_;
    Threads ended_; // waiting to be joined
};

} // namespace dov::qo
