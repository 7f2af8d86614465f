#include "documents/document_images.h"

#include "documents/document_slots.h"
#include "images/slot_output.h"

#include <cstring>

namespace dov::usb {
namespace {

PublicCode CheckSaveArguments(uint8_t format, uint32_t mode, const char* path, const void* buffer,
                              const uint32_t* size) {
    if (!Dev_MapFileFormat(format))
        return BadArgument(2);
    if (mode == DOV_SAVE_FILE)
        return RequirePointers(4, path);
    if (mode != DOV_SAVE_MEMORY && mode != DOV_SAVE_INFO)
        return BadArgument(3);
    return RequirePointers(5, buffer, size);
}

PublicCode GiveImageInfo(const SlotImage& slot, void* buffer, uint32_t size) {
    constexpr DOV_RESULT kWrongInfoSize = DOV_ERR_BAD_ARGUMENT + 4;
    if (size != sizeof(DOV_DOC_IMAGE_INFO))
        return kWrongInfoSize;
    DOV_DOC_IMAGE_INFO facts{};
    DOV_TRY(Di_DescribeSlotImage(slot, facts));
    std::memcpy(buffer, &facts, sizeof facts);
    return DOV_ST_OK;
}

bool StillNeedsFront(const DocumentFacts& document) {
    const WorkPlan& plan = document.plan;
    return (plan.readsOnHost() && plan.codelineSide == DOV_IMG_FRONT &&
            !document.codelineReceived) ||
           (plan.window1 && !document.window1Made) || (plan.window2 && !document.window2Made);
}

} // namespace

PublicCode Doc_ReceiveDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector, uint32_t mode) {
    const PublicCode checked = mode == 0 ? DOV_ERR_OK : BadArgument(3);
    return Doc_WithSlot(id, selector, checked, [&](DOV_DOC_RECORD& record, ImageKind kind) {
        return Doc_FinishSlot(device, record, kind);
    });
}

PublicCode Doc_ProcessDocImage(DOV_DEVICE&, uint8_t id, uint8_t selector,
                               const DOV_DOC_PROCESS_PARAMS* params) {
    return Doc_WithSlot(id, selector, RequirePointers(2, params),
                        [&](DOV_DOC_RECORD& record, ImageKind kind) -> PublicCode {
                            if (params->ver != 1 || params->typ > DI_DEPTH_COLOUR)
                                return kBadRequest;
                            const HeldSlot slot(record, kind);
                            return slot->state == SlotState::Finished
                                       ? Di_ChangeSlotImage(*slot, *params)
                                       : kSlotIsEmpty;
                        });
}

PublicCode Doc_SaveDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector, uint8_t format,
                            uint32_t mode, const char* path, void* buffer, uint32_t* size) {
    const PublicCode checked = CheckSaveArguments(format, mode, path, buffer, size);
    return Doc_WithSlot(
        id, selector, checked, [&](DOV_DOC_RECORD& record, ImageKind kind) -> PublicCode {
            const HeldSlot slot(record, kind);
            if (slot->state < SlotState::Received)
                return kSlotIsEmpty;
            if (mode == DOV_SAVE_INFO)
                return GiveImageInfo(*slot, buffer, *size);
            return Di_SaveSlotImage(device, *slot, *Dev_MapFileFormat(format),
                                    mode == DOV_SAVE_FILE
                                        ? SaveTarget{.path = path}
                                        : SaveTarget{.buffer = buffer, .size = size});
        });
}

PublicCode Doc_ExportDocImage(DOV_DEVICE& device, uint8_t id, uint8_t selector, uint32_t* image,
                              uint32_t copy) {
    return Doc_WithSlot(id, selector, RequirePointers(2, image),
                        [&](DOV_DOC_RECORD& record, ImageKind kind) -> PublicCode {
                            const HeldSlot slot(record, kind);
                            if (slot->state == SlotState::Empty)
                                return kSlotIsEmpty;
                            if (copy != 0)
                                return Di_CopySlotImage(device, *slot, *image);
                            *image = slot->image.release();
                            return Di_EmptySlot(*slot);
                        });
}

PublicCode Doc_DeleteDocImage(DOV_DEVICE&, uint8_t id, uint8_t selector) {
    return Doc_WithSlot(id, selector, DOV_ERR_OK, [](DOV_DOC_RECORD& record, ImageKind kind) {
        return Di_EmptySlot(*HeldSlot(record, kind));
    });
}

PublicCode Doc_ReceiveSlotBitmap(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                                 uint32_t* size) {
    if (!SlotKindOfSelector(selector))
        return BadArgument(1);
    if (id == 0)
        return BadArgument(2);
    return Doc_WithSlot(id, selector, RequirePointers(3, buffer, size),
                        [&](DOV_DOC_RECORD& record, ImageKind kind) -> PublicCode {
                            DOV_TRY(Doc_FinishSlot(device, record, kind));
                            const HeldSlot slot(record, kind);
                            if (slot->state == SlotState::Empty)
                                return kSlotIsEmpty; // another thread has taken it meanwhile

                            const int32_t setting = device.config.hostImageBufferSize;
                            uint32_t room =
                                *size == 0 && setting > 0 ? static_cast<uint32_t>(setting) : *size;
                            DOV_TRY(Di_SaveSlotImage(device, *slot, SaveFormat::Bmp,
                                                     {.buffer = buffer, .size = &room}));
                            *size = room;
                            return kind == DOV_IMG_FRONT && StillNeedsFront(record.facts.get())
                                       ? DOV_ST_OK
                                       : Di_EmptySlot(*slot);
                        });
}

} // namespace dov::usb
