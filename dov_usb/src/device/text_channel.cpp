#include "device/text_channel.h"

#include "base/text.h"

namespace dov::usb {
namespace {

constexpr std::string_view kLowBeep = "@VCON=S:2500,300";
constexpr std::string_view kHighBeep = "@VCON=S:5000,300";
constexpr std::string_view kBeepAnswer = "@VCON!";
constexpr size_t kBeepAnswerSize = 100;

constexpr std::string_view kConfigQuery = "@CFGUSR?M:";
constexpr std::string_view kConfigAnswer = "@CFGUSR!M:";
constexpr size_t kConfigAnswerSizeV3 = 6144;
constexpr size_t kConfigAnswerSizeV2 = 1000;
constexpr size_t kSerialNumberField = 4;
constexpr std::string_view kSerialNumberLabel = "S/N:";
constexpr size_t kLongestSerialNumber = DOV_SERIAL_NUMBER_SIZE - 1;

constexpr uint8_t kSerialNumberExt = 5;
constexpr size_t kSerialNumberPageSize = 11;
constexpr uint8_t kTextExtV2 = 1;

DOV_STATUS ReadText(DOV_DEVICE& device, Page page, uint8_t ext, size_t size, std::string& text) {
    std::vector<uint8_t> bytes(size);
    size_t received = 0;
    DOV_TRY(Usb_ReadData(device.link, page, ext, bytes, &received));
    text = TextOf(std::span(bytes).first(received));
    return DOV_ST_OK;
}

DOV_STATUS AskV3(DOV_DEVICE& device, std::string_view command, size_t answerSize,
                 std::string& answer) {
    const std::lock_guard lock(device.dialogueLock);
    DOV_TRY(Usb_SendData(device.link, Page::TextV3, 0, BytesOf(std::string(command) + '\0')));
    return ReadText(device, Page::TextV3, 0, answerSize, answer);
}

struct DialogueV2 {
    std::string_view command;
    size_t answerSize;
    bool waitsForAnswer;
    DOV_RESULT onSilence;
};

PublicCode WaitForChannelV2(DOV_DEVICE& device, DOV_RESULT onSilence) {
    const DOV_STATUS status = PollUntil({20ms, 300ms, DOV_ST_NO_ACK}, [&]() -> PollResult {
        AcknowledgeBlock acknowledge;
        DOV_TRY(Reg_Read(device, acknowledge));
        return DoneIf(acknowledge.ready());
    });
    return status == DOV_ST_NO_ACK ? PublicCode(onSilence) : status;
}

// An older reader takes text only in its service mode, which it enters from the normal one.
PublicCode AskV2(DOV_DEVICE& device, const DialogueV2& dialogue, std::string& answer) {
    const std::lock_guard lock(device.dialogueLock);
    for (const ReaderMode mode : {ReaderMode::Normal, ReaderMode::Service}) {
        DOV_TRY(Usb_SwitchMode(device.link, mode, kTextExtV2));
        Pause(50ms);
    }
    DOV_TRY(WaitForChannelV2(device, dialogue.onSilence));
    DOV_TRY(Usb_SendData(device.link, Page::TextV2, kTextExtV2, BytesOf(dialogue.command)));
    Pause(50ms);
    if (dialogue.waitsForAnswer)
        DOV_TRY(WaitForChannelV2(device, dialogue.onSilence));
    DOV_TRY(ReadText(device, Page::TextV2, kTextExtV2, dialogue.answerSize, answer));
    return Usb_SwitchMode(device.link, ReaderMode::Normal, kTextExtV2);
}

std::string DecodeHexText(std::string_view digits) {
    std::string text;
    for (; digits.size() >= 2; digits.remove_prefix(2)) {
        const uint32_t byte = Dev_ParseHex(digits.substr(0, 2)).value_or(0);
        if (byte == 0)
            break;
        text += static_cast<char>(byte);
    }
    return text;
}

// Either "*...#...#...#...#number#..." or words, of which one is "S/N:number".
std::optional<std::string_view> FindSerialNumberV2(std::string_view config) {
    if (config.starts_with('*')) {
        const auto fields = Split(config, '#', EmptyFields::Keep);
        if (fields.size() > kSerialNumberField + 1 && !fields[kSerialNumberField].empty())
            return fields[kSerialNumberField];
        return std::nullopt;
    }
    for (const std::string_view word : Split(config, ' ')) {
        if (word.starts_with(kSerialNumberLabel))
            return word.substr(kSerialNumberLabel.size());
    }
    return std::nullopt;
}

} // namespace

PublicCode Dev_BeepV3(DOV_DEVICE& device, uint8_t tone) {
    if (tone > 1)
        return BadArgument(3);
    std::string answer;
    DOV_TRY(AskV3(device, tone == 0 ? kLowBeep : kHighBeep, kBeepAnswerSize, answer));
    return answer == kBeepAnswer ? DOV_ST_OK : DOV_ST_COMM;
}

PublicCode Dev_BeepV2(DOV_DEVICE& device, uint8_t tone) {
    std::string answer;
    return AskV2(device,
                 {.command = tone == 0 ? kLowBeep : kHighBeep,
                  .answerSize = kBeepAnswerSize,
                  .waitsForAnswer = false,
                  .onSilence = DOV_ERR_NOT_SUPPORTED},
                 answer);
}

DOV_STATUS Dev_ReadSerialNumberV3(DOV_DEVICE& device, std::string& serialNumber) {
    serialNumber.clear();
    if (device.firmwareLevel < 117)
        return DOV_ST_NOT_SUPPORTED;
    std::string answer;
    if (device.firmwareLevel >= 124) {
        DOV_TRY(
            ReadText(device, Page::SerialNumber, kSerialNumberExt, kSerialNumberPageSize, answer));
        serialNumber = answer.substr(0, kSerialNumberPageSize - 1);
        return DOV_ST_OK;
    }
    // Without a front unit there is no configuration text to ask for.
    if (device.hardware.frontUnit == 0)
        return DOV_ST_OK;

    DOV_TRY(AskV3(device, kConfigQuery, kConfigAnswerSizeV3, answer));
    const size_t start = answer.find(kConfigAnswer);
    if (start == std::string::npos)
        return DOV_ST_COMM;
    const std::string config = DecodeHexText(answer.substr(start + kConfigAnswer.size()));
    if (const auto fields = Split(config, '#'); fields.size() > kSerialNumberField)
        serialNumber = fields[kSerialNumberField].substr(0, kLongestSerialNumber);
    return DOV_ST_OK;
}

PublicCode Dev_ReadSerialNumberV2(DOV_DEVICE& device, std::string& serialNumber) {
    serialNumber.clear();
    std::string answer;
    DOV_TRY(AskV2(device,
                  {.command = kConfigQuery,
                   .answerSize = kConfigAnswerSizeV2,
                   .waitsForAnswer = true,
                   .onSilence = DOV_ERR_TEXT_TIMEOUT},
                  answer));
    if (!answer.starts_with(kConfigAnswer))
        return DOV_ERR_TEXT_TIMEOUT;
    const std::string config = DecodeHexText(answer.substr(kConfigAnswer.size()));
    const auto found = FindSerialNumberV2(config);
    if (!found)
        return DOV_ERR_TEXT_TIMEOUT;
    serialNumber = found->substr(0, kLongestSerialNumber);
    return DOV_ERR_OK;
}

PublicCode Dev_ReadSerialNumber(DOV_DEVICE& device, std::string& serialNumber) {
    if (device.isNewer())
        return Dev_ReadSerialNumberV3(device, serialNumber);
    return Dev_ReadSerialNumberV2(device, serialNumber);
}

PublicCode Dev_GetSerialNumber(DOV_DEVICE& device, char* buffer) {
    DOV_TRY(RequirePointers(1, buffer));
    std::string serialNumber;
    const PublicCode result = Dev_ReadSerialNumber(device, serialNumber);
    CopyText(serialNumber, buffer, DOV_SERIAL_NUMBER_SIZE);
    return result;
}

} // namespace dov::usb
