#include "runs/feeding_loop.h"

#include "device/decode_register.h"
#include "documents/reader_checks.h"
#include "documents/transport.h"

namespace dov::usb {
namespace {

constexpr Milliseconds kNextFeedWait = 6s;

} // namespace

DOV_STATUS FeedingLoop::run() {
    if (!Documents().empty())
        return DOV_ST_WRONG_STATE;
    const Clock::time_point deadline = Clock::now() + request_.waitLimit;
    DOV_TRY(prepareReader());

    const DOV_STATUS feeding = CatchingAll([this] { return feedAll(); });
    const DOV_STATUS draining =
        waitForWorkers(0, std::chrono::ceil<Milliseconds>(deadline - Clock::now()));

    // A worker knows better what went wrong than the feeder, which only met the consequence.
    DOV_TRY(outcome_.firstError);
    const bool ranEmpty = feeding == DOV_ST_NO_DOCUMENT;
    if (!ranEmpty)
        DOV_TRY(feeding);
    DOV_TRY(draining);
    if (outcome_.documentDone)
        return DOV_ST_DOC_DONE;
    return ranEmpty || state_->missedFeeds != 0 ? DOV_ST_NO_DOCUMENT : DOV_ST_OK;
}

DOV_STATUS FeedingLoop::prepareReader() {
    GeneralBlock general;
    DOV_TRY(Reg_Read(device_, general));
    if (!general.runsAutomatically())
        return DOV_ST_NOT_ALLOWED;
    DOV_TRY(Usb_Control(device_.link, Control::ResetDocuments));
    DOV_TRY(Usb_Control(device_.link, Control::ResetErrors));
    DOV_TRY(Reg_ReadDecodeV3(device_, decode_));
    return Doc_CheckReader(
        device_, {.path = true, .ready = true, .document = true, .pockets = true}, status_);
}

DOV_STATUS FeedingLoop::feedAll() {
    for (;;) {
        DOV_TRY(feedOne());
        if (started_ == request_.count)
            return DOV_ST_OK;
        DOV_TRY(waitForTurn());
    }
}

DOV_STATUS FeedingLoop::feedOne() {
    FileNames names;
    DOV_TRY(nameFiles(names));

    const BusyMark record = Documents().addBusy();
    const DOV_STATUS status = CatchingAll([&] {
        FedDocument fed;
        DOV_TRY(Doc_Feed(device_, fed, kFeedWait));
        Doc_NoteFeed(*record, fed, status_, decode_);
        lastId_ = fed.id;
        return Doc_StartWorker(device_, state_, record, names);
    });
    if (Failed(status)) // no worker will finish it, and the failure is the loop's own
        record->facts.update([](DocumentFacts& document) { document.outcome = DOV_ST_OK; });
    else
        ++started_;
    return status;
}

DOV_STATUS FeedingLoop::nameFiles(FileNames& names) const {
    names = request_.bases;
    for (std::string* name : {&names.front, &names.rear, &names.codeline}) {
        if (name->size() + kNumberDigits > kMaxFileName)
            return DOV_ST_BAD_VALUE;
        if (names.naming == Naming::Suffixed)
            *name = NumberedName(*name, request_.firstNumber + started_);
    }
    return DOV_ST_OK;
}

DOV_STATUS FeedingLoop::waitForTurn() {
    if (Documents().size() >= kMostDocumentsInHand)
        DOV_TRY(waitForWorkers(kMostDocumentsInHand - 1, kNoWaitLimit));
    DOV_TRY(Doc_WaitUntilReady(device_, {.document = true, .pockets = true}, kNextFeedWait, status_,
                               &state_->aborted));
    DOV_TRY(checkLastPick());
    DOV_TRY(Documents().freeFinished(outcome_));
    return outcome_.firstError;
}

// A feed that picked up no paper leaves the sheet in the hopper, where the next feed would give it
// the next document's number and files. Once the reader is ready again it knows which it was, and
// the feeder, like the reader, takes it as the hopper's end. The worker may have seen it first and
// freed the id, which the reader then no longer knows.
DOV_STATUS FeedingLoop::checkLastPick() {
    DocumentBlock block;
    DOV_TRY(Reg_ReadDocument(device_, Register::DocumentRead, lastId_, block));
    const bool missed = block.state == DocState::NoDocument || state_->missedFeeds != 0;
    return missed ? DOV_ST_NO_DOCUMENT : DOV_ST_OK;
}

// A record that cannot be released is no reason to stop waiting for the others.
DOV_STATUS FeedingLoop::waitForWorkers(size_t mostLeft, Milliseconds limit) {
    return PollUntil({.every = 100ms, .limit = limit, .onTimeout = DOV_ST_RUN_TIMEOUT}, [&] {
        outcome_.note(Documents().freeFinished(outcome_));
        return DoneIf(Documents().size() <= mostLeft);
    });
}

} // namespace dov::usb
