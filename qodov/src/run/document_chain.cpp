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
                                      nextIndex_, threadsStarted_, firstOfRun);
    } catch (const std::system_error&) {
        throw CExceptionGeneric(QD_ERR__SW_BUG__WIN32_API_ERROR);
    }
    live_.splice(live_.end(), created);
    ++threadsStarted_;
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

void DocumentChain::DocumentThread(Threads::iterator self, uint32_t index, uint32_t sequence,
                                   bool firstOfRun) noexcept {
    {
        CDovDoc doc{.index = index, .firstOfRun = firstOfRun, .user = run_.options.user};
        doc.Log("created");
        if (const QODOV_ERROR failure = Attempt([&] { HandleDocument(doc, sequence); })) {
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

void DocumentChain::FeedAnswer::Give(bool fed) {
    if (given_)
        return;
    given_ = true;
    const std::lock_guard lock(chain_.mutex_);
    chain_.feedsAnswered_ = sequence_ + 1;
    chain_.missedFeed_ = !fed;
    chain_.feedAnswered_.notify_all();
}

// The reader is ready for the next feed about when it has read the last one, so this costs the
// paper little time.
bool DocumentChain::PreviousFeedHadPaper(uint32_t sequence) {
    std::unique_lock lock(mutex_);
    feedAnswered_.wait(lock, [&] { return feedsAnswered_ >= sequence; });
    return !missedFeed_;
}

void DocumentChain::HandleDocument(CDovDoc& doc, uint32_t sequence) {
    WaitForRoom();
    nextIndex_ = doc.index + 1;
    RunAt(ThreadPriority::AboveNormal);
    // After a feed that found the hopper empty, as the reader saw it, the run ends as it does when
    // the feeder is empty.
    if (!PreviousFeedHadPaper(sequence) || !StartDocument(run_, doc)) {
        nextIndex_ = doc.index;
        return;
    }
    FeedAnswer answer(*this, sequence);
    StartNextDocument(false);

    GuideThroughReader(doc, answer);
    FreeDocument(doc);
    if (doc.fed)
        Deliver(doc);
}

void DocumentChain::GuideThroughReader(CDovDoc& doc, FeedAnswer& answer) {
    // The paper is moving towards the printer and the pockets, which must hear from us first.
    RunAt(ThreadPriority::Highest);
    WaitFeed(doc);
    answer.Give(doc.fed);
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
