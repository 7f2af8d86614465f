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

    // Tells the next document's thread whether this one's feed picked up paper, once; with
    // nothing said by then, when it ends.
    class FeedAnswer {
    public:
        FeedAnswer(DocumentChain& chain, uint32_t sequence) : chain_(chain), sequence_(sequence) {}
        FeedAnswer(const FeedAnswer&) = delete;
        FeedAnswer& operator=(const FeedAnswer&) = delete;
        ~FeedAnswer() { Give(true); }
        void Give(bool fed);

    private:
        DocumentChain& chain_;
        uint32_t sequence_;
        bool given_ = false;
    };

    void DocumentThread(Threads::iterator self, uint32_t index, uint32_t sequence,
                        bool firstOfRun) noexcept;
    void WaitForRoom();
    bool PreviousFeedHadPaper(uint32_t sequence);
    void HandleDocument(CDovDoc& doc, uint32_t sequence);
    void GuideThroughReader(CDovDoc& doc, FeedAnswer& answer);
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
    uint32_t threadsStarted_ = 0;

    std::mutex mutex_;
    std::condition_variable threadEnded_;
    Threads live_;
    Threads ended_; // waiting to be joined

    // A feed that picks up no paper leaves the sheet in the hopper, where the next feed would
    // take it under the next index. So each feed waits until the one before it has been answered.
    std::condition_variable feedAnswered_;
    uint32_t feedsAnswered_ = 0;
    bool missedFeed_ = false;
};

} // namespace dov::qo
