/*
 * Drives the chain of document workers. Each worker runs HandleDoc, which waits for room, feeds,
 * starts the next worker and pushes the sides; DocThreadProc then releases the document and tells
 * the queue that it is finished. Stopping clears both running_ and mayFeed_, while a failure
 * clears only mayFeed_, so documents already fed are still read.
 */
#include "scanner/scan_machine.h"

#include "platform/messages.h"

namespace dov::ds {

using namespace std::chrono_literals;

void CScanMachine::Start(const Batch& batch) {
    if (!JoinWorkers(0ms))
        throw CExceptionGeneric(EXGEN_BADOPERATION, Module::ScanMachine);
    batch_ = batch;
    // The queue and both flags must be set before StartDoc, because the first worker checks them
    // and a disabled queue drops its sides.
    queue_.Enable(true);
    running_ = true;
    mayFeed_ = true;
    Reset();
    hold_ = platform::HoldOwnModuleForThreads();
    StartDoc(0);
}

void CScanMachine::SignalStop() {
    running_ = false;
    mayFeed_ = false;
    // Also wakes workers that wait for room; otherwise they could not end and be joined.
    queue_.Enable(false);
}

void CScanMachine::Stop() {
    SignalStop();
    if (!JoinWorkers(5s))
        throw CExceptionGeneric(EXGEN_TIMEOUT, Module::ScanMachine);
}

void CScanMachine::EndWorkers() {
    SignalStop();
    // Waits in short rounds so that a retry box opened after the first round is cancelled too.
    while (!JoinWorkers(100ms))
        platform::CancelRetryBoxes();
}

bool CScanMachine::IsIdle() {
    return !running_ && JoinWorkers(0ms);
}

bool CScanMachine::JoinWorkers(std::chrono::milliseconds limit) {
    if (!workers_.Join(limit))
        return false;
    hold_ = {};
    return true;
}

void CScanMachine::StartDoc(uint32_t number) {
    workers_.Start([this, number] { DocThreadProc({.number = number}); });
}

void CScanMachine::DocThreadProc(CDoc document) noexcept {
    std::optional<CExceptionGeneric> failure;
    try {
        HandleDoc(document);
        EndDoc(document);
    } catch (...) {
        mayFeed_ = false;
        failure = CurrentFailure(Module::ScanMachine);
        // The failure is already recorded, so a second one here cannot replace it.
        IgnoringFailure(Module::ScanMachine, [&] { EndDoc(document); });
    }
    // Needed after success and failure alike: Pop does not move past a document until it is
    // finished.
    IgnoringFailure(Module::ScanMachine, [&] { queue_.Finish(document.number, failure); });
}

void CScanMachine::HandleDoc(CDoc& document) {
    queue_.WaitForRoom(document.number);
    // Checked after the wait, during which a stop or another worker's failure may have cleared the
    // flag.
    if (!mayFeed() || !ProcessDoc(document))
        return;

    // Settled before any side is read, because the sides carry it as lastImage. With mostDocuments
    // 3, document 2 is the last even if paper remains.
    const bool anotherFollows = IsPaperPresent() && document.number + 1 < batch_.mostDocuments;
    if (anotherFollows && running_)
        StartDoc(document.number + 1);

    ReadSide(document, Side::Front, !anotherFollows);
    if (batch_.duplex)
        ReadSide(document, Side::Rear, !anotherFollows);
}

void CScanMachine::ReadSide(const CDoc& document, Side side, bool lastDocument) {
    if (!running_)
        return;
    Codelines codelines = side == Side::Front ? ReceiveCodeline(document) : Codelines{};
    if (!running_)
        return;
    const bool lastSide = side == Side::Rear || !batch_.duplex;
    queue_.Push(document.number, {.image = ReceiveImage(document, side),
                                  .codelines = std::move(codelines),
                                  .side = side,
                                  .lastSide = lastSide,
                                  .lastImage = lastSide && lastDocument});
}

} // namespace dov::ds
