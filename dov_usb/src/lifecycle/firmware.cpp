#include "lifecycle/firmware.h"

#include "base/read_file.h"
#include "base/text.h"
#include "device/device.h"
#include "lifecycle/module_flashing.h"
#include "lifecycle/session.h"

#include <algorithm>
#include <cstdlib>

namespace dov::usb {
namespace {

constexpr Milliseconds kSettle = 50ms;
constexpr uint32_t kBlockSize = 4096;
constexpr Polling kBlockPollingV2{.every = 20ms, .limit = 3000ms, .onTimeout = DOV_ST_NO_ACK};

// Where the older generation's boot code lies, which a download never overwrites.
constexpr uint32_t kBootEndClassic = 0x800;
constexpr uint32_t kBootEndCompact = 0x8000;
constexpr uint8_t kCompactBReader = 0x83;
constexpr uint32_t kCompactBImageEnd = 0x42000;

constexpr uint8_t kDualReader = 0x84;
constexpr uint8_t kUnifiedReader = 0x86;
constexpr uint8_t kFirstKindByte = 0x80;
constexpr uint8_t kLastCheckedKindByte = 0x83;

uint8_t Ext(FileKind kind) {
    return static_cast<uint8_t>(kind);
}

// Hardware byte 9 as the loader reads it: 0 below 128.
uint8_t SecondKindByte(const DOV_DEVICE& device) {
    return device.hardware.boardKind >= kFirstKindByte ? device.hardware.boardKind : 0;
}

// Whether the reader passes module firmware on as ordinary blocks.
bool TakesModuleBlocks(const DOV_DEVICE& device) {
    const uint8_t kindByte = SecondKindByte(device);
    return kindByte == kDualReader || kindByte == kUnifiedReader;
}

// The CRC that the reader keeps of every data byte that it accepted: bit by bit, high bit first,
// with the polynomial 0x04C11DB7 and no final step.
class LoaderCrc {
public:
    void add(std::span<const uint8_t> bytes) {
        for (const uint8_t byte : bytes) {
            for (int bit = 7; bit >= 0; --bit) {
                const bool out = (value_ & 0x80000000U) != 0;
                value_ = value_ << 1 | ((byte >> bit) & 1U);
                if (out)
                    value_ ^= 0x04C11DB7U;
            }
        }
    }
    uint32_t value() const { return value_; }

private:
    uint32_t value_ = 0;
};

// "R0", the address, the length, the data and a checksum over all but the first two bytes.
std::vector<uint8_t> BlockFrame(uint32_t address, std::span<const uint8_t> data) {
    std::vector<uint8_t> frame = {'R', '0'};
    Be32 start;
    start.set(address);
    Be16 length;
    length.set(static_cast<uint16_t>(data.size()));
    frame.insert(frame.end(), start.bytes.begin(), start.bytes.end());
    frame.insert(frame.end(), length.bytes.begin(), length.bytes.end());
    frame.insert(frame.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (auto byte = frame.begin() + 2; byte != frame.end(); ++byte)
        sum = static_cast<uint8_t>(sum + *byte);
    frame.push_back(static_cast<uint8_t>(~sum));
    return frame;
}

bool Blank(std::span<const uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0xFF; });
}

struct Transfer {
    const FirmwareImage& image;
    uint32_t start;
    uint32_t end; // exclusive
    FileKind kind;
};

// Sends each block that holds data, and lets `acknowledged` check the reader's answer to it.
template <class Acknowledged>
PublicCode SendBlocks(DOV_DEVICE& device, const Transfer& transfer, Acknowledged acknowledged) {
    LoaderCrc crc;
    uint8_t sent = 0; // as the reader counts them
    size_t blocks = 0;
    for (uint32_t address = transfer.start; address < transfer.end; address += kBlockSize) {
        const auto data = std::span(transfer.image.bytes)
                              .subspan(address, std::min(kBlockSize, transfer.end - address));
        if (Blank(data))
            continue;
        crc.add(data);
        const std::vector<uint8_t> frame = BlockFrame(address, data);
        DOV_TRY(Usb_SendData(device.link, Page::Firmware, Ext(transfer.kind), frame));
        ++sent;
        ++blocks;
        DOV_TRY(acknowledged(sent, crc.value()));
    }
    // The loader has erased the application: it must not restart into nothing.
    return blocks == 0 ? DOV_ERR_FILE_READ : DOV_ERR_OK;
}

bool Accepted(const AcknowledgeBlock& acknowledge, uint8_t block, uint32_t crc) {
    return acknowledge.ready() && acknowledge.blockNumber == block && acknowledge.crc.get() == crc;
}

// The newer generation acknowledges each block before it answers the next request.
PublicCode Fw_SendBlocksV3(DOV_DEVICE& device, const Transfer& transfer) {
    return SendBlocks(device, transfer, [&](uint8_t block, uint32_t crc) -> PublicCode {
        AcknowledgeBlock acknowledge;
        DOV_TRY(Reg_Read(device, acknowledge));
        return Accepted(acknowledge, block, crc) ? DOV_ST_OK : DOV_ST_NO_ACK;
    });
}

// The older generation takes a while over each block: its number shows when it is through.
PublicCode Fw_DownloadImage(DOV_DEVICE& device, const FirmwareFile& file,
                            const FirmwareImage& image) {
    uint32_t start = image.start;
    if (file.kind == FileKind::Compact)
        start = std::max(start, kBootEndCompact);
    else if (file.kind == FileKind::Classic)
        start = std::max(start, kBootEndClassic);
    const uint32_t end = file.readerKind == kCompactBReader ? kCompactBImageEnd : image.end + 1;
    const auto acknowledged = [&](uint8_t block, uint32_t crc) -> PublicCode {
        AcknowledgeBlock acknowledge;
        const auto through = [&]() -> PollResult {
            DOV_TRY(Reg_Read(device, acknowledge));
            return DoneIf(static_cast<int8_t>(acknowledge.blockNumber - block) >= 0);
        };
        const DOV_STATUS status = PollUntil(kBlockPollingV2, through);
        if (status == DOV_ST_COMM)
            return DOV_ERR_COMM;
        return Failed(status) || !Accepted(acknowledge, block, crc) ? DOV_ERR_SHORT_REPLY
                                                                    : DOV_ERR_OK;
    };
    return SendBlocks(device, {image, start, end, file.kind}, acknowledged);
}

PublicCode Fw_ReadBootState(DOV_DEVICE& device) {
    HardwareBlock hardware;
    DOV_TRY(Reg_Read(device, hardware));
    return hardware.recognition == HardwareBlock::kRecognitionOnBoard ? DOV_ERR_OK
                                                                      : DOV_ERR_NO_OCR_MODULE;
}

// The kind byte that a target needs in a reader that tells it; none for a target that fits none.
std::optional<uint8_t> ImpliedKindByte(const FirmwareFile& file) {
    switch (file.target) {
    case 5200: return 0x81;
    case kTarget5200Compact:
    case 5205:
    case 5700: return file.readerKind;
    case 6205:
    case 6210:
    case 6700:
    case 7200:
    case 7205:
    case 7210: return 0x80;
    default: return std::nullopt;
    }
}

PublicCode Fw_CheckModelAndKind(const DOV_DEVICE& device, const FirmwareFile& file) {
    const uint8_t kindByte = SecondKindByte(device);
    if (kindByte >= kFirstKindByte && kindByte <= kLastCheckedKindByte &&
        ImpliedKindByte(file) != kindByte)
        return DOV_ERR_FW_MISMATCH;
    const uint32_t target = file.target == kTarget5200Compact ? 5200 : file.target;
    return target == static_cast<uint32_t>(device.model) ? DOV_ERR_OK : DOV_ERR_FW_MISMATCH;
}

DOV_STATUS SwitchMode(DOV_DEVICE& device, ReaderMode mode, FileKind kind) {
    const DOV_STATUS status = Usb_SwitchMode(device.link, mode, Ext(kind));
    Pause(kSettle);
    return status;
}

// Into the loader: a reset of the boot state, then the normal mode and the download mode.
PublicCode Fw_ResetReader(DOV_DEVICE& device, FileKind kind) {
    DOV_TRY(Usb_Control(device.link, Control::ResetBootState));
    Pause(kSettle);
    DOV_TRY(SwitchMode(device, ReaderMode::Normal, kind));
    DOV_TRY(SwitchMode(device, ReaderMode::Service, kind));
    AcknowledgeBlock acknowledge;
    DOV_TRY(Reg_Read(device, acknowledge));
    if (!acknowledge.ready())
        return DOV_ERR_SHORT_REPLY;
    Pause(kSettle);
    return DOV_ERR_OK;
}

// How an image reaches its memory. A recognition module that the reader does not pass blocks to
// is reached through the module's own loader on either generation: blocks sent to the reader's
// loader for it would be taken nowhere.
enum class Route : uint8_t { ModuleDialogue, BlocksV3, BlocksV2 };

Route RouteOf(const DOV_DEVICE& device, const FirmwareFile& file) {
    if (file.kind == FileKind::Module)
        return TakesModuleBlocks(device) ? Route::BlocksV3 : Route::ModuleDialogue;
    if (device.isNewer() || file.kind == FileKind::Auxiliary)
        return Route::BlocksV3;
    return Route::BlocksV2;
}

// Everything from the reset on, which the caller ends with a switch to the normal mode when it
// fails.
PublicCode LoadInto(DOV_DEVICE& device, const FirmwareFile& file, Route route,
                    FirmwareImage& image) {
    if (route == Route::ModuleDialogue)
        DOV_TRY(Fw_OcrModuleCheckVersion(device, file));
    if (!Fw_LoadImage(file.text, image))
        return DOV_ERR_FILE_READ;
    switch (route) {
    case Route::ModuleDialogue: return Fw_OcrModuleFlash(device, file, image);
    case Route::BlocksV3:
        return Fw_SendBlocksV3(device, {image, image.start, image.end + 1, file.kind});
    case Route::BlocksV2: return Fw_DownloadImage(device, file, image);
    }
    return DOV_ERR_FW_MISMATCH;
}

PublicCode DownloadTo(DOV_DEVICE& device, const char* path) {
    FirmwareFile file;
    DOV_TRY(Fw_ReadFirmwareFile(path, !device.isNewer(), file));
    if (file.kind == FileKind::Module)
        DOV_TRY(Fw_ReadBootState(device));
    if (file.kind == FileKind::Classic || file.kind == FileKind::Compact)
        DOV_TRY(Fw_CheckModelAndKind(device, file));

    // Taken before the reader enters its loader: memory that runs out there would leave the
    // reader without its application and not switched back.
    FirmwareImage image;
    image.bytes.resize(FirmwareImage::kSize);

    // The module's loader has checked every piece that it wrote and restarted the module, so
    // the reader only leaves its loader. Blocks are taken by the reader's loader, which must be
    // told that the download is complete: leaving it any other way abandons them.
    const Route route = RouteOf(device, file);
    const ReaderMode end =
        route == Route::ModuleDialogue ? ReaderMode::Normal : ReaderMode::FinishDownload;
    PublicCode result = Fw_ResetReader(device, file.kind);
    if (!Failed(result))
        result = LoadInto(device, file, route, image);
    if (!Failed(result))
        result = SwitchMode(device, end, file.kind);
    // A reader that did not take the end of the download is still in the loader.
    if (Failed(result))
        static_cast<void>(SwitchMode(device, ReaderMode::Normal, file.kind));
    return result;
}

// Two characters of the hardware register as the decimal number that they write.
uint16_t DecimalOf(const uint8_t* characters) {
    const std::string text(reinterpret_cast<const char*>(characters), 2);
    return static_cast<uint16_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// A byte's hexadecimal digits read as a decimal number: 0x12 is 12, and 0x1A is 1.
uint16_t BcdAsDecimal(uint8_t value) {
    return static_cast<uint16_t>(std::strtoul(Format("%X", value).c_str(), nullptr, 10));
}

// The engine's number as the hardware register would show it: a digit stands for itself, and two
// digits as the first times 16 plus the second.
uint8_t EngineVersionByte(uint32_t number) {
    return number < 10 ? static_cast<uint8_t>(number)
                       : static_cast<uint8_t>((number / 10 % 10) * 16 + number % 10);
}

PublicCode ReaderVersion(const DOV_DEVICE& device, const HardwareBlock& hardware, FileKind kind,
                         FirmwareVersion& version) {
    switch (kind) {
    case FileKind::Module: {
        const bool onHost = device.hostRecognition;
        uint8_t recognition = hardware.recognition;
        if (recognition == HardwareBlock::kRecognitionOnHost && !onHost)
            recognition = 0;
        if (recognition == 0)
            return DOV_ERR_COMM;
        uint8_t major = onHost ? 0 : hardware.recognitionMajor;
        uint8_t minor =
            onHost ? EngineVersionByte(device.hostEngineVersion) : hardware.recognitionMinor;
        if (!device.isNewer() && !onHost && major < 64)
            minor = 0;
        version = {BcdAsDecimal(major), BcdAsDecimal(minor)};
        return DOV_ERR_OK;
    }
    case FileKind::Auxiliary:
        version = device.isNewer()
                      ? FirmwareVersion{hardware.auxFirmwareMajor, hardware.auxFirmwareMinor}
                      : FirmwareVersion{};
        return DOV_ERR_OK;
    default:
        version = {DecimalOf(hardware.systemVersion), DecimalOf(hardware.systemVersion + 2)};
        return DOV_ERR_OK;
    }
}

PublicCode Compare(const FirmwareFile& file, uint32_t& version) {
    const RememberedReader reader = Dev_LastOpened();
    OpenedReader opened;
    if (reader.wanted.empty() || Failed(Dev_Open(reader.wanted, reader.settingsPath, opened)))
        return DOV_ERR_COMM;
    const std::shared_ptr<DOV_DEVICE> device = Dev_Current();
    HardwareBlock hardware;
    if (!device || Failed(Reg_Read(*device, hardware)))
        return DOV_ERR_COMM;
    FirmwareVersion held;
    DOV_TRY(ReaderVersion(*device, hardware, file.kind, held));
    version = held.word();
    const bool differs = file.target != kTargetModule9300 && file.version.word() != held.word();
    return differs ? 2 : 1;
}

} // namespace

PublicCode Fw_ReadFirmwareFile(const char* path, bool olderReader, FirmwareFile& file) {
    std::string text;
    if (Failed(ReadWholeFile(path, text)))
        return DOV_ERR_FILE_OPEN;
    return Fw_Identify(std::move(text), olderReader, file);
}

PublicCode Fw_Download(const char* file) {
    PublicCode result = DOV_ERR_COMM;
    if (const std::shared_ptr<DOV_DEVICE> device = Dev_Current())
        result = DownloadTo(*device, file);
    // The reader restarts with its new firmware, so its link is gone.
    return Failed(result) ? result : Dev_Close();
}

PublicCode Fw_Control(uint32_t mode, const char* file, char* model, uint32_t* version) {
    if ((mode & (DOV_FW_COMPARE | DOV_FW_READ_FILE)) == 0)
        return BadArgument(1);
    DOV_TRY(RequirePointers(2, file, model, version));
    *version = 0;
    *model = '\0';

    FirmwareFile identified;
    DOV_TRY(Fw_ReadFirmwareFile(file, !Dev_LastOpenedIsNewer(), identified));
    CopyText(identified.targetName, model, DOV_MODEL_NAME_SIZE);
    PublicCode result = DOV_ERR_OK;
    if (mode & DOV_FW_COMPARE)
        result = Compare(identified, *version);
    if (mode & DOV_FW_READ_FILE) {
        *version = identified.version.word();
        result = DOV_ERR_OK;
    }
    return result;
}

} // namespace dov::usb
