#include "lifecycle/module_flashing.h"

#include "base/text.h"
#include "lifecycle/firmware_conventions.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace dov::usb {
namespace {

constexpr uint8_t kModuleExt = static_cast<uint8_t>(FileKind::Module);
constexpr size_t kQuerySize = 512;
constexpr size_t kPieceSize = 512;
constexpr size_t kMarkerSize = 4;
constexpr Polling kChannelPolling{.every = 20ms, .limit = 3000ms, .onTimeout = DOV_ST_COMM};

// What each step of the flashing gives when it fails; the numbers are the module's own.
constexpr DOV_RESULT kConfigFailed = -2;
constexpr DOV_RESULT kQueryFailed = -3;
constexpr DOV_RESULT kVersionFailed = -4;
constexpr DOV_RESULT kEraseFailed = -5;
constexpr DOV_RESULT kWriteFailed = -6;
constexpr DOV_RESULT kReadFailed = -7;
constexpr DOV_RESULT kRestartFailed = -1;
constexpr DOV_RESULT kNoEcho = -8;

constexpr uint8_t kConfigBeforeFlash9303 = 33;
constexpr uint8_t kConfigAfterFlash = 5;
constexpr uint8_t kStatusLowLimit = 1;
constexpr double kLowVersionLimit = 10.0;
constexpr double kHighVersionLimit = 50.0;
constexpr uint8_t kType9303 = 1;

// Byte 5 of the reader status counts the module's answers.
constexpr size_t kAnswerCounter = 5;

struct ModuleRange {
    uint32_t start;
    uint32_t end; // exclusive
    uint32_t sectorSize;
    uint8_t firstSectorNumber; // of the sector at address 0
    uint32_t markerAddress;
    std::array<uint8_t, kMarkerSize> marker;
    std::optional<uint8_t> configBefore;

    uint8_t sectorOf(uint32_t address) const {
        return static_cast<uint8_t>(address / sectorSize + firstSectorNumber);
    }
};

constexpr ModuleRange kRange9300{16384, 114684, 16384, 0, 114684, fw::kModuleMarker9300, {}};
constexpr ModuleRange kRange9303{
    0x10000, 0x400000, 0x10000, 3, 0x10000, fw::kModuleMarker9303, kConfigBeforeFlash9303};

std::optional<ModuleRange> RangeOf(uint32_t target) {
    if (target == kTargetModule9300)
        return kRange9300;
    if (target == kTargetModule9303)
        return kRange9303;
    return std::nullopt;
}

// Every exchange of the dialogue, the register reads too, carries the module's file kind.
DOV_STATUS ReadAnswerCounter(DOV_DEVICE& device, uint8_t& counter) {
    std::array<uint8_t, sizeof(ReaderStatus)> status{};
    DOV_TRY(Usb_ReadRegister(device.link, Register::Reader, kModuleExt, status));
    counter = status[kAnswerCounter];
    return DOV_ST_OK;
}

DOV_STATUS WaitForChannel(DOV_DEVICE& device, const std::function<PollResult()>& whenReady) {
    Pause(kChannelPolling.every);
    return PollUntil(kChannelPolling, [&]() -> PollResult {
        AcknowledgeBlock acknowledge;
        DOV_TRY(Reg_Read(device, acknowledge, kModuleExt));
        return acknowledge.ready() ? whenReady() : kKeepWaiting;
    });
}

// One command and its answer, of at most `capacity` bytes.
PublicCode Fw_OcrModuleCommand(DOV_DEVICE& device, std::string_view command, size_t capacity,
                               std::string& answer) {
    const std::lock_guard lock(device.dialogueLock);
    DOV_TRY(WaitForChannel(device, [] { return PollResult(DOV_ST_OK); }));
    uint8_t counter = 0;
    DOV_TRY(ReadAnswerCounter(device, counter));
    const auto expected = static_cast<uint8_t>(counter + 1); // 255 is followed by 0
    DOV_TRY(Usb_SendData(device.link, Page::TextV2, kModuleExt, BytesOf(command)));
    const auto answered = [&]() -> PollResult {
        DOV_TRY(ReadAnswerCounter(device, counter));
        return DoneIf(counter == expected);
    };
    DOV_TRY(WaitForChannel(device, answered));
    std::vector<uint8_t> buffer(capacity);
    size_t received = 0;
    if (Failed(Usb_ReadData(device.link, Page::TextV2, kModuleExt, buffer, &received)))
        return DOV_ERR_SHORT_REPLY;
    answer = TextOf(std::span(buffer).first(received));
    return DOV_ERR_OK;
}

struct ModuleCommand {
    std::string text;
    char letter;        // the answer holds it when the module obeyed
    DOV_RESULT failure; // also for a failed exchange
    size_t capacity = kQuerySize;
};

// The text behind the first `mark`; empty when there is none.
std::string After(const std::string& answer, char mark) {
    const size_t at = answer.find(mark);
    return at == std::string::npos ? "" : answer.substr(at + 1);
}

// Gives the answer's text behind the command's letter.
PublicCode Ask(DOV_DEVICE& device, const ModuleCommand& command, std::string* rest = nullptr,
               std::string* whole = nullptr) {
    std::string answer;
    if (Failed(Fw_OcrModuleCommand(device, command.text, command.capacity, answer)))
        return command.failure;
    if (answer.find(command.letter) == std::string::npos || answer.find('?') != std::string::npos)
        return command.failure;
    if (rest)
        *rest = After(answer, command.letter);
    if (whole)
        *whole = answer;
    return DOV_ERR_OK;
}

const std::string kPrefix = "@OCRX!";

PublicCode Fw_OcrModuleConfig(DOV_DEVICE& device, uint8_t value) {
    return Ask(device, {kPrefix + Format("c%02X", value), 'c', kConfigFailed});
}

PublicCode Fw_OcrModuleEraseSector(DOV_DEVICE& device, uint8_t sector) {
    return Ask(device, {kPrefix + Format("E%02X", sector), 'E', kEraseFailed});
}

std::string MemoryCommand(char letter, uint32_t address, size_t length) {
    return kPrefix + letter + Format("%08X,%04X:", address, static_cast<unsigned>(length));
}

std::string HexText(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (const uint8_t byte : bytes)
        text += Format("%02X", byte);
    return text;
}

PublicCode Fw_OcrModuleWrite(DOV_DEVICE& device, uint32_t address, std::span<const uint8_t> data) {
    return Ask(device, {MemoryCommand('w', address, data.size()) + HexText(data), 'w', kWriteFailed,
                        2 * data.size() + 32});
}

PublicCode Fw_OcrModuleRead(DOV_DEVICE& device, uint32_t address, size_t length,
                            std::string& text) {
    std::string answer;
    DOV_TRY(Ask(device, {MemoryCommand('r', address, length), 'r', kReadFailed, 2 * length + 32},
                nullptr, &answer));
    text = After(answer, ':');
    return DOV_ERR_OK;
}

// 0 when the module holds the bytes; otherwise -1 or 1 as the expected text sorts before or after
// what it holds.
PublicCode Fw_OcrModuleVerify(DOV_DEVICE& device, uint32_t address, std::span<const uint8_t> data) {
    const std::string expected = HexText(data);
    std::string held;
    DOV_TRY(Fw_OcrModuleRead(device, address, data.size(), held));
    const int order = expected.compare(held); // std::string compares as unsigned characters
    return order == 0 ? DOV_ERR_OK : order < 0 ? -1 : 1;
}

PublicCode WriteAndVerify(DOV_DEVICE& device, uint32_t address, std::span<const uint8_t> data) {
    DOV_TRY(Fw_OcrModuleWrite(device, address, data));
    return Fw_OcrModuleVerify(device, address, data);
}

// The leading number of a text, with its fraction; 0 without one.
double LeadingNumber(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == 0)
        return 0;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
    }
    return std::strtod(text.substr(0, end).c_str(), nullptr);
}

bool Erased(std::span<const uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0xFF; });
}

PublicCode Flash(DOV_DEVICE& device, const ModuleRange& range, const FirmwareImage& image) {
    if (range.configBefore)
        DOV_TRY(Fw_OcrModuleConfig(device, *range.configBefore));
    std::vector<bool> erased(256);
    const auto eraseOnce = [&](uint8_t sector) -> PublicCode {
        if (erased[sector])
            return DOV_ERR_OK;
        erased[sector] = true;
        return Fw_OcrModuleEraseSector(device, sector);
    };
    DOV_TRY(eraseOnce(range.sectorOf(range.markerAddress)));

    for (uint32_t address = range.start; address < range.end; address += kPieceSize) {
        const auto piece = std::span(image.bytes)
                               .subspan(address, std::min<size_t>(kPieceSize, range.end - address));
        if (Erased(piece))
            continue;
        DOV_TRY(eraseOnce(range.sectorOf(address)));
        DOV_TRY(WriteAndVerify(device, address, piece));
    }
    DOV_TRY(WriteAndVerify(device, range.markerAddress, range.marker));
    DOV_TRY(Fw_OcrModuleConfig(device, kConfigAfterFlash));
    // The module restarts at once, and may not answer this.
    static_cast<void>(Ask(device, {kPrefix + "z", 'z', kRestartFailed}));
    return DOV_ERR_OK;
}

// Sends a command whose answer must hold the command itself.
PublicCode Fw_OcrModuleCommandExpect(DOV_DEVICE& device, std::string_view command) {
    std::string answer;
    if (Failed(Fw_OcrModuleCommand(device, command, kQuerySize, answer)) ||
        answer.find(command) == std::string::npos)
        return kNoEcho;
    return DOV_ERR_OK;
}

} // namespace

uint8_t Fw_HexPairToByte(std::string_view text) {
    const auto nibble = [](char c) {
        const auto value = static_cast<unsigned char>(c);
        return static_cast<uint8_t>((value & 0x40) ? (value & 0x0F) + 9 : value & 0x0F);
    };
    if (text.empty())
        return 0;
    if (text.size() == 1)
        return nibble(text[0]);
    return static_cast<uint8_t>(nibble(text[0]) << 4 | nibble(text[1]));
}

PublicCode Fw_OcrModuleCheckVersion(DOV_DEVICE& device, const FirmwareFile& file) {
    std::string status;
    std::string version;
    std::string type;
    DOV_TRY(Ask(device, {kPrefix + "s", 's', kQueryFailed}, &status));
    DOV_TRY(Ask(device, {kPrefix + "v", 'v', kVersionFailed}, &version));

    // The type query alone takes any answer.
    std::string answer;
    if (Failed(Fw_OcrModuleCommand(device, kPrefix + "T", kQuerySize, answer)))
        return kQueryFailed;
    type = answer.find('T') == std::string::npos ? "00" : After(answer, 'T');

    const double moduleVersion = LeadingNumber(version);
    const double limit =
        Fw_HexPairToByte(status) == kStatusLowLimit ? kLowVersionLimit : kHighVersionLimit;
    const bool refused = (file.target == kTargetModule9300 && moduleVersion >= limit) ||
                         (file.target == kTargetModule9302 && moduleVersion < limit) ||
                         (file.target == kTargetModule9303 && Fw_HexPairToByte(type) != kType9303);
    return refused ? DOV_ERR_FW_MISMATCH : DOV_ERR_OK;
}

PublicCode Fw_OcrModuleFlash(DOV_DEVICE& device, const FirmwareFile& file,
                             const FirmwareImage& image) {
    // No range is known for a 9302 module: refuse before a sector is erased.
    const auto range = RangeOf(file.target);
    if (!range)
        return DOV_ERR_FW_MISMATCH;
    // An image with nothing in the module's range would cost the module the sector under its
    // marker, and then mark what is left as a complete application: refuse it untouched.
    if (Erased(std::span(image.bytes).subspan(range->start, range->end - range->start)))
        return DOV_ERR_FILE_READ;
    const PublicCode result = Flash(device, *range, image);
    if (Failed(result))
        static_cast<void>(Fw_OcrModuleCommandExpect(device, "@RESET!"));
    return result;
}

} // namespace dov::usb
