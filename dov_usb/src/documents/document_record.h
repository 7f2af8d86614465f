// What the library keeps of one document, from its start until it is freed.
#pragma once

#include "base/image_quality.h"
#include "base/poll.h"
#include "base/sync.h"
#include "base/worker_thread.h"
#include "images/image_slot.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace dov::usb {

// What is to be had from a document.
struct WorkPlan {
    bool images = false;
    bool optical = false;
    bool magnetic = false;
    bool window1 = false;
    bool window2 = false;
    bool hostAssist = false;                // it is the host that reads optical codelines
    ImageKind codelineSide = DOV_IMG_FRONT; // where dov_img reads it

    bool wantsCodeline() const { return optical || magnetic; }
    bool readsOnHost() const { return optical && hostAssist; }
    bool readsOnReader() const { return magnetic || (optical && !hostAssist); }
};

struct DocumentFacts {
    // Known once the document is fed.
    DecodeBlock decode;
    bool unitFlag = false;  // the second scan unit took it
    bool noRead = false;    // the reader reads no codeline from it
    Milliseconds timeout{}; // given to DOV_DocStart, else 0

    WorkPlan plan;
    bool noDocument = false; // the feed picked up no paper
    FaultReason faultReason = FaultReason::None;

    std::string codeline;
    uint32_t codelineFlags = 0;
    bool codelineReceived = false; // by DOV_ReceiveCodeline
    bool codelineInSlot = false;   // dov_img has read it
    bool window1Made = false;      // cut from the front's slot
    bool window2Made = false;

    // Set when an automatic run has finished with the document.
    std::optional<DOV_STATUS> outcome;

    Milliseconds timeoutOr(Milliseconds usual) const { return timeout > 0ms ? timeout : usual; }
};

struct DOV_DOC_RECORD {
    std::atomic<uint8_t> id = 0; // 0 until the reader has given one
    std::atomic<int> busy = 0;   // the BusyMarks that exist
    Guarded<DocumentFacts> facts;
    Guarded<WorkerThread> thread; // a run's worker, or the reader of its codeline strip
    std::array<DOV_IMAGE_SLOT, kSlotCount> slots; // with host image processing

    // The first reason stays.
    void noteFault(FaultReason reason);
    void noteNoDocument();
    void storeCodeline(std::string_view text, uint32_t flags);

    // Draws up the plan, and keeps it.
    WorkPlan makePlan(const DOV_DEVICE& device, const DocumentInfo& info);

    void joinThread();

    // Ends what the record owns, once it has left the list.
    DOV_STATUS release();
};
using DocumentPtr = std::shared_ptr<DOV_DOC_RECORD>;

// While one exists, its record is not freed. The list hands out the first.
class BusyMark {
public:
    BusyMark() = default;
    BusyMark(const BusyMark& other) : BusyMark(other.record_) {}
    BusyMark& operator=(BusyMark other) {
        record_.swap(other.record_);
        return *this;
    }
    ~BusyMark() {
        if (record_)
            --record_->busy;
    }

    DOV_DOC_RECORD& operator*() const { return *record_; }
    DOV_DOC_RECORD* operator->() const { return record_.get(); }

private:
    friend class DOV_DOC_LIST;
    explicit BusyMark(DocumentPtr record) : record_(std::move(record)) {
        if (record_)
            ++record_->busy;
    }

    DocumentPtr record_;
};

} // namespace dov::usb
