#pragma once

#include <atomic>
#include <cstdint>

#include "platform/module.h"
#include "scanner/img_queue.h"
#include "scanner/workers.h"

namespace dov::ds {

// One document on its way through the reader.
struct CDoc {
    uint32_t number = 0;  // In its acquisition, from 0.
    uint8_t deviceId = 0; // 0 until the reader has given one.
};

struct Batch {
    bool duplex = false;
    uint32_t mostDocuments = 1; // It ends sooner when the feeder runs empty.
};

// Runs an acquisition as a chain of workers, one for each document. A worker feeds its document,
// starts the next worker, and reads its sides into the queue while the next document is fed.
class CScanMachine {
public:
    explicit CScanMachine(CImgQueue& queue) : queue_(queue) {}
    CScanMachine(const CScanMachine&) = delete;
    CScanMachine& operator=(const CScanMachine&) = delete;
    virtual ~CScanMachine() = default;

    // Raises EXGEN_BADOPERATION while a worker of the last acquisition is still there.
    void Start(const Batch& batch);

    // Drops the queued sides and waits for the workers, each of which finishes the step that it
    // is in. Raises EXGEN_TIMEOUT after five seconds.
    void Stop();

    [[nodiscard]] virtual bool IsPaperPresent() = 0;

protected:
    // Stops, cancels a retry box that the operator has left open, and waits however long it takes.
    void EndWorkers();

    // No acquisition is running and no worker is left.
    [[nodiscard]] bool IsIdle();

    // False after Stop, and once a worker has failed: a document fed then would be lost.
    [[nodiscard]] bool mayFeed() const { return mayFeed_; }

private:
    virtual void Reset() = 0;
    // Feeds the document. False when it was left in the feeder because mayFeed() turned false.
    virtual bool ProcessDoc(CDoc& document) = 0;
    virtual Codelines ReceiveCodeline(const CDoc& document) = 0;
    virtual Image ReceiveImage(const CDoc& document, Side side) = 0;
    // Frees the document in the reader, if it ever had an id there, and clears the id.
    virtual void EndDoc(CDoc& document) = 0;

    void StartDoc(uint32_t number);
    void DocThreadProc(CDoc document) noexcept;
    void HandleDoc(CDoc& document);
    void ReadSide(const CDoc& document, Side side, bool lastDocument);
    void SignalStop();
    bool JoinWorkers(std::chrono::milliseconds limit);

    CImgQueue& queue_;
    Batch batch_;
    std::atomic<bool> running_ = false;
    std::atomic<bool> mayFeed_ = false;
    platform::Module hold_;
    Workers workers_;
};

} // namespace dov::ds
