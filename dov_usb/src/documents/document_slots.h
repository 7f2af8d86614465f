// Filling a document's image slots from the reader. The caller keeps the record from being freed.
#pragma once

#include "documents/document_record.h"

#include <functional>
#include <mutex>

namespace dov::usb {

// The sole use of one of a record's slots.
class HeldSlot {
public:
    HeldSlot(DOV_DOC_RECORD& record, ImageKind kind)
        : slot_(record.slots.at(TraitsOf(kind).slot.value())), lock_(slot_.lock) {}

    SlotImage& operator*() const { return slot_.content; }
    SlotImage* operator->() const { return &slot_.content; }

private:
    DOV_IMAGE_SLOT& slot_;
    std::lock_guard<std::mutex> lock_;
};

// Takes the held slot of a side as far as `goal`. An empty one is received from the reader, which
// is first asked about the document unless `scan` is given. The side that bears the codeline has it
// read on the way.
DOV_STATUS Doc_ReceiveSlotImage(DOV_DEVICE& device, DOV_DOC_RECORD& record, ImageKind kind,
                                SlotImage& slot, SlotState goal,
                                const DocumentScan* scan = nullptr);

// Finishes a side, or cuts a window from the finished front.
DOV_STATUS Doc_FinishSlot(DOV_DEVICE& device, DOV_DOC_RECORD& record, ImageKind kind);

// The kind that a selector of the document-image exports names.
std::optional<ImageKind> SlotKindOfSelector(uint32_t selector);

// Runs `work(record, kind)` for an export that begins with a document id and a selector, once those
// and its `otherArguments` have passed, and keeps the record busy meanwhile.
using SlotWork = std::function<PublicCode(DOV_DOC_RECORD& record, ImageKind kind)>;
PublicCode Doc_WithSlot(uint8_t id, uint8_t selector, PublicCode otherArguments,
                        const SlotWork& work);

// The answer to a selector whose image has not been received.
inline constexpr PublicCode kSlotIsEmpty = BadArgument(1);

// The answer to a request record of another version, or with a value that has no meaning.
inline constexpr PublicCode kBadRequest = BadArgument(0);

} // namespace dov::usb
