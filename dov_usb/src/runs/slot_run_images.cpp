#include "runs/slot_run_images.h"

#include "documents/document_slots.h"
#include "images/slot_output.h"

namespace dov::usb {
namespace {

class SlotRunImages final : public RunImages {
public:
    SlotRunImages(DOV_DEVICE& device, DOV_DOC_RECORD& record) : device_(device), record_(record) {}

    DOV_STATUS receive(ImageKind kind, const DocumentInfo& info,
                       const DocumentBlock& block) override {
        if (IsUltraviolet(kind) || IsCompanion(kind))
            return DOV_ST_BAD_VALUE;
        kinds_.push_back(kind);
        // A window is cut from the front later, when the reader has forgotten the document.
        const ImageKind side = IsWindow(kind) ? DOV_IMG_FRONT : kind;
        const DocumentScan scan{record_.id, block, info};
        return Doc_ReceiveSlotImage(device_, record_, side, *HeldSlot(record_, side),
                                    SlotState::Received, &scan);
    }

    // Every window is cut before the front is made bilevel or closed.
    DOV_STATUS write(const FileNames& names, SaveFormat format) override {
        for (const ImageKind kind : kinds_)
            DOV_TRY(Doc_FinishSlot(device_, record_, kind));
        for (const ImageKind kind : kinds_)
            DOV_TRY(writeOne(kind, names, format));
        return DOV_ST_OK;
    }

private:
    DOV_STATUS writeOne(ImageKind kind, const FileNames& names, SaveFormat format) {
        std::string name;
        DOV_TRY(names.ofImage(kind, format, name));
        const HeldSlot slot(record_, kind);
        if (slot->state != SlotState::Finished)
            return DOV_ST_WRONG_STATE;
        if (IsTiff(format))
            DOV_TRY(Di_ChangeSlotImage(*slot, kMakeBilevel));
        DOV_TRY(Di_SaveSlotImage(device_, *slot, format, {.path = name.c_str()}));
        return Di_EmptySlot(*slot);
    }

    DOV_DEVICE& device_;
    DOV_DOC_RECORD& record_;
    std::vector<ImageKind> kinds_;
};

} // namespace

std::unique_ptr<RunImages> MakeSlotRunImages(DOV_DEVICE& device, DOV_DOC_RECORD& record) {
    return std::make_unique<SlotRunImages>(device, record);
}

} // namespace dov::usb
