// An automatic run: the caller's thread feeds, and each document gets a worker.
#pragma once

#include "documents/document_list.h"
#include "runs/document_worker.h"

namespace dov::usb {

// Documents that are fed and not yet in their files. A slow disk then holds up the feeder, instead
// of filling the memory.
inline constexpr size_t kMostDocumentsInHand = 8;

// For waiting on workers, each of whose steps has a limit of its own.
inline constexpr Milliseconds kNoWaitLimit = 24h;

struct RunRequest {
    uint32_t count = 0; // 0 for the whole hopper
    FileNames bases;    // with Naming::Suffixed, the document's number is appended to each
    uint32_t firstNumber = 1;
    Milliseconds waitLimit = kNoWaitLimit; // from the start of the run
};

class FeedingLoop {
public:
    FeedingLoop(DOV_DEVICE& device, RunRequest request, std::shared_ptr<RunState> state)
        : device_(device), request_(std::move(request)), state_(std::move(state)) {}

    // DOV_ST_DOC_DONE and DOV_ST_NO_DOCUMENT are normal ends, as DOV_ST_OK is.
    DOV_STATUS run();

    // Documents fed that had paper.
    uint32_t started() const { return started_ - state_->missedFeeds; }
    uint8_t lastId() const { return lastId_; }

private:
    DOV_STATUS prepareReader();
    DOV_STATUS feedAll();
    DOV_STATUS feedOne();
    DOV_STATUS nameFiles(FileNames& names) const;
    DOV_STATUS waitForTurn();
    DOV_STATUS checkLastPick();
    DOV_STATUS waitForWorkers(size_t mostLeft, Milliseconds limit);

    DOV_DEVICE& device_;
    const RunRequest request_;
    const std::shared_ptr<RunState> state_;

    DecodeBlock decode_;
    ReaderStatus status_;
    RunOutcome outcome_;
    uint32_t started_ = 0;
    uint8_t lastId_ = 0;
};

} // namespace dov::usb
