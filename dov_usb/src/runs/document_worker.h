// The thread that carries one document of an automatic run from its feed to its files.
#pragma once

#include "runs/run_images.h"

namespace dov::usb {

// What a run shares with its workers. A worker may outlive a run that ends at its wait limit, so
// nothing here refers to the caller's memory.
struct RunState {
    std::vector<ImageKind> kinds;
    SaveFormat format = SaveFormat::Raw;
    std::optional<uint32_t> codelineRoom; // the size of the caller's buffer, when there is one

    std::atomic<bool> aborted = false;     // a worker has failed
    std::atomic<uint32_t> missedFeeds = 0; // feeds that picked up no paper
    std::atomic<uint32_t> lastCodelineFlags = 0;
    Guarded<std::optional<std::string>> codelineForCaller;
};

// The worker keeps the record busy, and its last step is to give the record its outcome.
DOV_STATUS Doc_StartWorker(DOV_DEVICE& device, const std::shared_ptr<RunState>& run,
                           const BusyMark& record, const FileNames& names);

} // namespace dov::usb
