#include "documents/document_slots.h"

#include "documents/document_list.h"
#include "images/image_pages.h"

namespace dov::usb {
namespace {

DOV_STATUS AskReader(DOV_DEVICE& device, Milliseconds limit, DocumentScan& scan) {
    DOV_TRY(Reg_ReadDocumentInfo(device, scan.id, scan.info));
    return Dev_WaitImageReady(device, scan.id, scan.block, limit);
}

} // namespace

DOV_STATUS Doc_ReceiveSlotImage(DOV_DEVICE& device, DOV_DOC_RECORD& record, ImageKind kind,
                                SlotImage& slot, SlotState goal, const DocumentScan* scan) {
    const DocumentFacts document = record.facts.get();
    DocumentScan asked{.id = record.id};
    if (!scan && slot.state == SlotState::Empty)
        DOV_TRY(AskReader(device, document.timeoutOr(kResultWait), asked));

    const bool bearsCodeline = document.plan.readsOnHost() && kind == document.plan.codelineSide;
    const SlotGoal steps{goal, bearsCodeline && goal >= SlotState::Processed ? &document.decode
                                                                             : nullptr};
    bool unread = false;
    const DOV_STATUS status =
        Doc_AcquireSlotImage(device, slot, kind, scan ? *scan : asked, steps, unread);
    if (unread)
        record.noteFault(FaultReason::ImageUnread);
    if (slot.codelineRead)
        record.facts.update([](DocumentFacts& facts) { facts.codelineInSlot = true; });
    return status;
}

DOV_STATUS Doc_FinishSlot(DOV_DEVICE& device, DOV_DOC_RECORD& record, ImageKind kind) {
    const ImageKind sideKind = IsWindow(kind) ? DOV_IMG_FRONT : kind;
    const HeldSlot side(record, sideKind);
    DOV_TRY(Doc_ReceiveSlotImage(device, record, sideKind, *side, SlotState::Finished));
    if (!IsWindow(kind))
        return DOV_ST_OK;

    const HeldSlot window(record, kind);
    if (window->state == SlotState::Empty)
        DOV_TRY(Doc_MakeWindowImage(device, *window, kind, *side));
    record.facts.update([kind](DocumentFacts& facts) {
        (kind == DOV_IMG_WINDOW1 ? facts.window1Made : facts.window2Made) = true;
    });
    return DOV_ST_OK;
}

std::optional<ImageKind> SlotKindOfSelector(uint32_t selector) {
    const std::optional<ImageKind> kind = KindOfSelector(selector);
    return kind && (IsUltraviolet(*kind) || IsCompanion(*kind)) ? std::nullopt : kind;
}

PublicCode Doc_WithSlot(uint8_t id, uint8_t selector, PublicCode otherArguments,
                        const SlotWork& work) {
    const std::optional<ImageKind> kind = SlotKindOfSelector(selector);
    if (id == 0)
        return BadArgument(0);
    if (!kind)
        return BadArgument(1);
    DOV_TRY(otherArguments);
    BusyMark record;
    DOV_TRY(Documents().markBusy(id, record));
    return work(*record, *kind);
}

} // namespace dov::usb
