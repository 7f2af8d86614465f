#include "run/document_chain.h"

#include "platform/thread_priority.h"

#include <system_error>

namespace dov::qo {
namespace {

using platform::ThreadPriority;

// Each holds its images in memory. Without a limit, a slow disk or callback would let the reader
// fill the host's memory with the whole hopper.
constexpr size_t kMostDocumentsInFlight = 8;

void RunAt(ThreadPriority priority, SourcePosition where = {}) {
    Require(platform::SetPriority(priority), QD_ERR__SW_BUG__WIN32_API_ERROR, where);
}

} // namespace

DocumentChain::Outcome DocumentChain::Run(uint32_t documents) {
    toStart_ = documents;
    StartNextDocument(true);
    JoinThreads();
    return {done_, anyFailed_};
}

void DocumentChain::StartNextDocument(bool firstOfRun) {
    if (toStart_ == 0)
        return;
    --toStart_;

    // The new thread cannot take itself off the list before it is on it: that needs the lock.
    const std::lock_guard lock(mutex_);
    Threads created(1);
    try {
        created.front() = std::thread(&DocumentChain::DocumentThread, this, created.begin(),
                                      nextIndex_, firstOfRun);
    } catch (const std::system_error&) {
        throw CExceptionGeneric(QD_ERR__SW_BUG__WIN32_API_ERROR);
    }
    live_.splice(live_.end(), created);
}

// A thread starts its successor before it ends, so none is live only at the end of the run. Each is
// joined as it ends, since until then it keeps its stack.
void DocumentChain::JoinThreads() {
    for (bool more = true; more;) {
        Threads ended;
        {
            std::unique_lock lock(mutex_);
            threadEnded_.wait(lock, [this] { return !ended_.empty(); });
            ended.swap(ended_);
            more = !live_.empty();
        }
        for (std::thread& thread : ended)
            thread.join();
    }
}

void DocumentChain::DocumentThread(Threads::iterator self, uint32_t index,
                                   bool firstOfRun) noexcept {
    {
        CDovDoc doc{.index = index, .firstOfRun = firstOfRun, .user = run_.options.user};
        doc.Log("created");
        if (const QODOV_ERROR failure = Attempt([&] { HandleDocument(doc); })) {
            platform::SetPriority(ThreadPriority::AboveNormal);
            QueueError(doc, failure);
            Attempt([&] { ReportError(run_, doc); });
        }
        if (doc.started)
            if (const QODOV_ERROR failure = Attempt([&] { ReportEnded(run_, doc); }))
                QueueError(doc, failure);
        doc.Log("destroyed");
    }
    const std::lock_guard lock(mutex_);
    ended_.splice(ended_.end(), live_, self);
    threadEnded_.notify_all();
}

void DocumentChain::WaitForRoom() {
    std::unique_lock lock(mutex_);
    threadEnded_.wait(lock, [this] { return live_.size() <= kMostDocumentsInFlight; });
}

void DocumentChain::HandleDocument(CDovDoc& doc) {
    WaitForRoom();
    nextIndex_ = doc.index + 1;
    RunAt(ThreadPriority::AboveNormal);
    if (!StartDocument(run_, doc)) {
        nextIndex_ = doc.index;
        return;
    }
    StartNextDocument(false);

    GuideThroughReader(doc);
    FreeDocument(doc);
    if (doc.fed)
        Deliver(doc);
}

void DocumentChain::GuideThroughReader(CDovDoc& doc) {
    // The paper is moving towards the printer and the pockets, which must hear from us first.
    RunAt(ThreadPriority::Highest);
    WaitFeed(doc);
    if (doc.fed) {
        ReadCodeline(run_, doc);
        if (!run_.readsOcrFrames())
            ReportCodelines(run_, doc);
        SetPrinterString(run_, doc);
        SetPocket(run_, doc);
    }
    RunAt(ThreadPriority::AboveNormal);
    if (doc.fed) {
        SortDocument(run_, doc);
        TransferImages(run_, doc);
    }
}

void DocumentChain::Deliver(CDovDoc& doc) {
    ProcessImages(run_, doc);
    if (run_.readsOcrFrames()) {
        ReadOcrFrames(run_, doc);
        ReportCodelines(run_, doc);
    }
    ReadBarcodeFrames(run_, doc);
    ReportBarcodes(run_, doc);
    FinishImages(run_, doc);
    ReportImages(run_, doc);

    SaveCodelineFiles(run_, doc);
    SaveBarcodeFiles(run_, doc);
    SaveImageFiles(run_, doc);
    SaveDocumentReport(run_, doc);

    ++done_;
    if (callersCount_ != nullptr)
        std::atomic_ref<uint32_t>(*callersCount_).fetch_add(1);
    ReportResult(run_, doc);
}

void DocumentChain::QueueError(CDovDoc& doc, QODOV_ERROR code) noexcept {
    doc.error = code;
    anyFailed_ = true;
    Attempt([&] { errors_.Push({code, doc.index}); });
}

} // namespace dov::qo
