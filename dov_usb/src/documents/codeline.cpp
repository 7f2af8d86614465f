#include "documents/codeline.h"

#include "base/text.h"
#include "base/values.h"
#include "documents/codeline_text.h"
#include "documents/document_list.h"
#include "documents/document_slots.h"
#include "images/image_pages.h"

#include <algorithm>

namespace dov::usb {
namespace {

CodelineState Reg_CombineCodelineState(CodelineState reader, bool hostHasRead) {
    if (reader == CodelineState::Pending || (reader == CodelineState::None && !hostHasRead))
        return reader;
    return CodelineState::Read;
}

DOV_STATUS WaitForCodeline(DOV_DEVICE& device, uint8_t id, bool hostHasRead, Milliseconds limit) {
    using enum CodelineState;
    const bool hostReads = device.config.hostImageProcessing && device.hostRecognition;
    const Polling polling{.every = 50ms, .limit = limit, .onTimeout = DOV_ST_CODELINE_TIMEOUT};
    return PollUntil(polling, [&]() -> PollResult {
        DocumentBlock block;
        DOV_TRY(Reg_ReadDocument(device, Register::DocumentCodeline, id, block));
        const CodelineState state =
            hostReads ? Reg_CombineCodelineState(block.codeline, hostHasRead) : block.codeline;
        if (IsOneOf(state, {Read, Rejects, Empty}))
            return DOV_ST_OK;
        if (state == None)
            return DOV_ST_NO_CODELINE;
        DOV_TRY(Dev_CheckDocumentFault(device, block));
        return kKeepWaiting;
    });
}

DOV_STATUS ReadFromReader(DOV_DEVICE& device, uint8_t id, std::string& text) {
    std::array<uint8_t, DOV_CODELINE_SIZE> page{};
    size_t size = 0;
    DOV_TRY(Usb_ReadData(device.link, Page::Codeline, id, page, &size));
    text = TextOf(std::span(page).first(std::min(size, page.size() - 1)));
    return DOV_ST_OK;
}

bool IsTaggedRecord(const DOV_CODELINE& codeline) {
    constexpr uint16_t kSeveralReadings = 0x80;
    return (codeline.fontCode & kSeveralReadings) != 0 && codeline.text.starts_with(kTaggedLetter);
}

DOV_STATUS VerdictOn(std::string_view text) {
    if (text == kNothingRead)
        return DOV_ST_CODELINE_EMPTY;
    return text.find(kReject) == text.npos ? DOV_ST_OK : DOV_ST_CODELINE_REJECTS;
}

} // namespace

DOV_STATUS Doc_ReadCodelineInSlot(DOV_DEVICE& device, DOV_DOC_RECORD& record, HostReadings& host) {
    const WorkPlan plan = record.facts.get().plan;
    // With the images off the host reads nothing, which must not cost the magnetic codeline.
    if (!plan.images && plan.magnetic)
        return DOV_ST_OK;
    const HeldSlot slot(record, plan.codelineSide);
    DOV_TRY(Doc_ReceiveSlotImage(device, record, plan.codelineSide, *slot, SlotState::Processed));
    host = slot->codelines;
    return DOV_ST_OK;
}

DOV_STATUS Doc_CollectCodeline(DOV_DEVICE& device, const DOV_DOC_RECORD& record,
                               const std::optional<HostReadings>& host, Milliseconds limit,
                               DOV_CODELINE& codeline) {
    const DocumentFacts document = record.facts.get();
    DOV_TRY(WaitForCodeline(device, record.id, host || document.codelineReceived, limit));

    codeline = {.fontCode = CodelineFontCode(document.decode)};
    if (!device.config.hostImageProcessing || document.plan.readsOnReader())
        DOV_TRY(ReadFromReader(device, record.id, codeline.text));
    if (host) {
        const std::string reader = std::move(codeline.text);
        const std::string_view best =
            BetterReading(BetterReading((*host)[0], (*host)[1]), (*host)[2]);
        DOV_TRY(MergeReadings(reader, best, document.decode.mode == DecodeBlock::kBothCodelines,
                              codeline.text));
    }
    if (IsTaggedRecord(codeline))
        Dev_ParseCodelineRecord(codeline.fontCode, codeline.text);
    return DOV_ST_OK;
}

uint32_t Doc_KeepCodeline(DOV_DOC_RECORD& record, const DOV_CODELINE& codeline) {
    const DecodeBlock decode = record.facts.get().decode;
    const uint32_t flags = Dev_GetCodelineFlags(
        codeline.text, DecodeFlags(decode.magneticFonts(), decode.opticalFonts()));
    record.storeCodeline(codeline.text, flags);
    Ext_ReportCodeline(codeline.text, flags);
    return flags;
}

DOV_STATUS Reg_GetDocCodelineState(uint8_t id, CodelineState& state) {
    DocumentPtr record;
    DOV_TRY(Documents().find(id, record));
    const DocumentFacts document = record->facts.get();
    state = Reg_CombineCodelineState(state, document.codelineReceived || document.codelineInSlot);
    return DOV_ST_OK;
}

PublicCode Doc_ReceiveCodelineV3(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size) {
    if (id == 0)
        return BadArgument(1);
    DOV_TRY(RequirePointers(2, text, size));
    if (*size == 0)
        return BadArgument(3);
    // A call that gives no codeline gives a size of 0 too, or the rest of the buffer, an earlier
    // call's text, would pass for this document's.
    const uint32_t room = *size;
    *text = '\0';
    *size = 0;

    DocumentPtr record;
    DOV_TRY(Documents().find(id, record));
    const DocumentFacts document = record->facts.get();
    if (!document.plan.wantsCodeline())
        return DOV_ST_NO_CODELINE;

    std::optional<HostReadings> host;
    if (ReadsInSlot(device, document.plan))
        DOV_TRY(Doc_ReadCodelineInSlot(device, *record, host.emplace()));
    DOV_CODELINE codeline;
    DOV_TRY(Doc_CollectCodeline(device, *record, host, document.timeoutOr(kResultWait), codeline));

    *size = static_cast<uint32_t>(CopyText(codeline.text, text, room));
    Doc_KeepCodeline(*record, codeline);
    record->facts.update([](DocumentFacts& facts) { facts.codelineReceived = true; });
    return VerdictOn(codeline.text);
}

PublicCode Doc_ReceiveMicrSamples(DOV_DEVICE& device, uint8_t id, void* buffer, uint32_t* size) {
    if (id == 0)
        return BadArgument(1);
    DOV_TRY(RequirePointers(2, buffer, size));

    const std::span room(static_cast<uint8_t*>(buffer), std::min(*size, DOV_CMD_HEADER::kMaxSize));
    size_t received = 0;
    DOV_TRY(Usb_ReadData(device.link, Page::MicrSamples, id, room, &received));
    *size = static_cast<uint32_t>(received);
    return DOV_ST_OK;
}

} // namespace dov::usb
