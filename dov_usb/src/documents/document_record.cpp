#include "documents/document_record.h"

#include "base/values.h"

namespace dov::usb {
namespace {

bool TakesImages(UnitKind unit) {
    return !IsOneOf(unit, {UnitKind::None, UnitKind::Unknown});
}

} // namespace

void DOV_DOC_RECORD::noteFault(FaultReason reason) {
    facts.update([reason](DocumentFacts& document) {
        if (document.faultReason == FaultReason::None)
            document.faultReason = reason;
    });
}

void DOV_DOC_RECORD::noteNoDocument() {
    facts.update([](DocumentFacts& document) { document.noDocument = true; });
}

void DOV_DOC_RECORD::storeCodeline(std::string_view text, uint32_t flags) {
    facts.update([&](DocumentFacts& document) {
        document.codeline = text.substr(0, DOV_CODELINE_SIZE - 1);
        document.codelineFlags = flags;
    });
}

WorkPlan DOV_DOC_RECORD::makePlan(const DOV_DEVICE& device, const DocumentInfo& info) {
    const DOV_MACHINE_CONFIG& config = device.config;
    const bool hostAssist = config.recognition == RecognitionKind::OnHost && device.hostRecognition;
    const bool readsOptical = hostAssist || config.recognition == RecognitionKind::OnBoard;

    return facts.update([&](DocumentFacts& document) {
        const bool readable = !document.noRead && info.secondUnit == 0;
        const bool magneticFont = document.decode.magneticFonts() != 0;
        const bool opticalFont =
            document.decode.opticalFonts() != 0 || (config.magneticEmulation && magneticFont);
        document.plan = {
            .images = info.mode != ImageMode::Off &&
                      (TakesImages(config.frontUnit) || TakesImages(config.rearUnit)),
            .optical = readable && readsOptical && opticalFont,
            .magnetic = readable && config.magnetic == MagneticKind::Standard && magneticFont,
            .window1 = info.windows[0].defined(),
            .window2 = info.windows[1].defined(),
            .hostAssist = hostAssist,
            .codelineSide = config.infraredRecognition && info.takesInfrared() ? DOV_IMG_IR_FRONT
                                                                               : DOV_IMG_FRONT,
        };
        return document.plan;
    });
}

void DOV_DOC_RECORD::joinThread() {
    thread.exchange({}).join();
}

DOV_STATUS DOV_DOC_RECORD::release() {
    joinThread();
    DOV_STATUS firstFailure = DOV_ST_OK;
    for (DOV_IMAGE_SLOT& slot : slots) {
        const std::lock_guard lock(slot.lock);
        const DOV_STATUS status = Di_EmptySlot(slot.content);
        firstFailure = Failed(firstFailure) ? firstFailure : status;
    }
    return firstFailure;
}

} // namespace dov::usb
