// The older generation's codeline: the reader's text, or the best segment of its module's record.
#include "base/text.h"
#include "base/values.h"
#include "device/registers_v2.h"
#include "documents/codeline_text.h"
#include "documents/document_list.h"
#include "documents/documents_v2.h"

namespace dov::usb {
namespace {

constexpr auto kCodelineWait = 3000ms;
constexpr uint8_t kTaggedRecordFont = 0x80; // in the decode register's font byte
constexpr uint8_t kMixedFont = 64;          // the older reader's code for what the newer calls 6
constexpr uint8_t kNewerMixedFont = 6;

PublicCode AwaitCodeline(DOV_DEVICE& device, uint8_t id, CodelineState& state) {
    return PollForCode({50ms, kCodelineWait, DOV_ERR_CODELINE_TIMEOUT}, [&]() -> CodePollResult {
        DocumentBlock block;
        DOV_TRY(Reg_Read(device, block, id));
        state = block.codeline;
        return state != CodelineState::Pending ? CodePollResult(DOV_ERR_OK) : std::nullopt;
    });
}

// A module that has nothing to say may be one that leaves the reading to a host without fonts.
PublicCode EmptyVerdict(DOV_DEVICE& device) {
    HardwareBlock hardware;
    DOV_TRY(Reg_Read(device, hardware));
    const bool waitsForHost = hardware.recognition == HardwareBlock::kRecognitionOnHost;
    return waitsForHost && !device.hostRecognition ? DOV_ERR_HOST_OCR_MISSING
                                                   : DOV_ERR_CODELINE_EMPTY;
}

PublicCode ReadCodeline(DOV_DEVICE& device, uint8_t id, std::string& text) {
    CodelineState state{};
    DOV_TRY(AwaitCodeline(device, id, state));
    if (state == CodelineState::None)
        return DOV_ERR_NO_CODELINE;

    std::array<uint8_t, DOV_CODELINE_SIZE> page{};
    DOV_TRY(Usb_ReadData(device.link, Page::Codeline, id, page));
    DecodeBlock decode;
    DOV_TRY(Reg_ReadDecodeV2(device, decode));
    text = TextOf(page);
    if ((decode.opticalType & kTaggedRecordFont) != 0 && text.starts_with(kTaggedLetter))
        state = Dev_ParseCodelineRecord(decode.opticalType, text);

    switch (state) {
    case CodelineState::Read: return DOV_ERR_OK;
    case CodelineState::Empty: return EmptyVerdict(device);
    default: return DOV_RESULT{Raw(state)};
    }
}

} // namespace

uint32_t Dev_GetDecodeFlagsV2(DOV_DEVICE& device) {
    DecodeBlock block;
    if (Failed(Reg_ReadDecodeV2(device, block)))
        return 0;
    const uint8_t magnetic = block.magneticType <= kLastMagneticTypeV2 ? block.magneticType : 0;
    const uint8_t optical = block.opticalType == kMixedFont        ? kNewerMixedFont
                            : block.opticalType == kNewerMixedFont ? 0
                                                                   : block.opticalType;
    return DecodeFlags(magnetic, optical);
}

void Doc_KeepCodelineV2(DOV_DEVICE& device, DOV_DOC_RECORD& record, std::string_view text) {
    const uint32_t flags = Dev_GetCodelineFlags(text, Dev_GetDecodeFlagsV2(device));
    record.storeCodeline(text, flags);
    Ext_ReportCodeline(text, flags);
}

PublicCode Dev_ReceiveCodelineV2(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size) {
    if (id == 0)
        return BadArgument(1);
    DOV_TRY(RequirePointers(2, text));
    // There is no room even for the terminator.
    if (!size || *size == 0)
        return BadArgument(3);
    const uint32_t room = *size;
    text[0] = '\0';
    *size = 0;

    std::string codeline;
    const PublicCode result = ReadCodeline(device, id, codeline);
    *size = static_cast<uint32_t>(CopyText(codeline, text, room));
    return result;
}

bool Doc_HoldsCodelineV2(PublicCode received) {
    return IsOneOf(received.value(),
                   {DOV_ERR_OK, DOV_ERR_CODELINE_REJECTS, DOV_ERR_CODELINE_EMPTY});
}

PublicCode Doc_ReceiveCodelineV2(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size) {
    const PublicCode result = Dev_ReceiveCodelineV2(device, id, text, size);
    if (!Doc_HoldsCodelineV2(result))
        return result;
    DocumentPtr record;
    DOV_TRY(Documents().find(id, record));
    Doc_KeepCodelineV2(device, *record, {text, *size});
    return result;
}

} // namespace dov::usb
