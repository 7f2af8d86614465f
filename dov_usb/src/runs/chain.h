// A chained run: each document has a thread, which starts the next one's as early as the reader
// allows. The threads use the library's exports as an application would, so their calls show in
// the trace.
#pragma once

#include "base/sync.h"
#include "base/worker_thread.h"
#include "dov_usb_records.h"
#include "images/file_names.h"

#include <atomic>
#include <deque>

namespace dov::usb {

// What the work mode has the chain do.
struct ChainSteps {
    bool endorses = false;
    bool looksAtFront = false;  // the front image is ready while the document is held
    bool choosesPocket = false; // and is paced
    bool releases = false;      // otherwise it is the pocket that sends the document on
};

// Fixed for the whole run.
struct ChainSettings {
    ChainSteps steps;
    uint32_t machineClass = 0;
    uint8_t pocketCount = 0;
    bool feedsAhead = false; // the next document may start before this one is released
    bool freesEarly = false; // the image memory is given back before the document is in its pocket
    bool printerOn = false;
    uint8_t defaultPocket = 0;
    size_t imageBufferSize = 0;

    uint32_t count = 0; // 0 for the whole hopper
    uint32_t options = 0;
    uint8_t formatCode = 0;
    SaveFormat format = SaveFormat::Raw;
    std::string prefix;
    uint32_t firstNumber = 0;
    DOV_AUTO_EX_OPTIONS extra{};
};

class DOV_AUTO_EX_CONTEXT {
public:
    explicit DOV_AUTO_EX_CONTEXT(ChainSettings settings) : settings_(std::move(settings)) {}

    // Returns when every thread has ended, with the first error.
    PublicCode run();

    const ChainSettings& settings() const { return settings_; }
    uint32_t started() const { return started_; }
    size_t running() const { return running_; }
    bool failed() const { return firstError_ != DOV_ERR_OK; }

    // For the documents' threads.
    void countDocument() { ++started_; }
    DOV_STATUS startNext();
    void fail(PublicCode error);

private:
    std::optional<WorkerThread> takeThread();

    const ChainSettings settings_;
    std::atomic<uint32_t> started_ = 0;
    std::atomic<size_t> running_ = 0;
    std::atomic<DOV_RESULT> firstError_ = DOV_ERR_OK;
    Guarded<std::deque<WorkerThread>> unjoined_;
};

// The work of one thread.
void Doc_HandleChainedDocument(DOV_AUTO_EX_CONTEXT& chain) noexcept;

} // namespace dov::usb
