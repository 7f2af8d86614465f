#pragma once

#include "base/poll.h"
#include "base/sync.h"
#include "device/host_jobs.h"
#include "device/machine_config.h"
#include "device/models.h"
#include "device/status_blocks.h"
#include "link/exchange.h"
#include "link/usb_link.h"

#include <atomic>
#include <bitset>
#include <memory>
#include <string>

namespace dov::usb {

struct DiLibrary;

inline constexpr uint32_t kDeviceHandle = 1;

// Whether the host turns a page that was fed short edge first.
enum class HostTurn : uint8_t { Automatic, Never, Always };

// The newer generation's settings that the host keeps, because it applies them itself or must
// send them again with every write.
struct RegisterCaches {
    uint16_t delay = 0;
    uint8_t doubleThickness = 0;
    bool hostCompression = true;
    uint8_t hostQuality = 60;

    // With host image processing only.
    bool cropOnHost = false;
    HostTurn turn{};
    uint32_t clearMargins = 1;
    uint32_t mirrorRear = 1;
    uint32_t rescale = 1;
    Resolution resolution{};
    ImageMode imageMode{}; // as the caller set it
    DecodeBlock decode;    // its mode and optical bytes
};

// The older generation's counterpart.
struct OlderState {
    uint8_t workMode = 1;
    uint8_t doubleThickness = 0;
    bool imageModeSet = false;
    bool automaticHandling = false;
    // Bit 0 is pocket 1. No pocket stops the feed until DOV_SetSdhMode or DOV_SetSdhModeEx says so.
    std::bitset<kMaxPockets> stopsWhenFull;
};

// The open reader. Every call and thread that works with it holds a share, so that closing it
// under them only makes their exchanges fail.
struct DOV_DEVICE : std::enable_shared_from_this<DOV_DEVICE> {
    UsbLink link;

    // Written by open, and constant from then on.
    Model model{};
    std::string serialNumber;
    HardwareBlock hardware;
    uint8_t firmwareLevel = 0; // 0 on the older generation
    DOV_MACHINE_CONFIG config;
    std::filesystem::path settingsFile;
    bool imageLibraryPresent = false;
    bool hostRecognition = false;
    uint32_t hostEngineVersion = 0;
    std::shared_ptr<const DiLibrary> dovImg; // with host image processing
    std::string imageProcessorVersion;       // dov_img's, as "2.17"; empty without it

    Guarded<std::string> imageFolder; // empty, or ends in a separator
    Guarded<RegisterCaches> caches;
    Guarded<std::optional<DecodeBlock>> lastDecode; // as last read, unless written since
    Guarded<OlderState> older;
    Guarded<CalibrationPages> calibrationPages;

    // Each is held across several exchanges that another thread must not come between.
    std::recursive_mutex registerLock;
    std::mutex receptionLock; // the reads of one image
    std::mutex dialogueLock;  // a text command, a table or a font

    // Last, so that its threads have ended before anything that they use is destroyed.
    HostJobs hostJobs;

    bool isNewer() const { return link.identity().generation == Generation::Newer; }
    const std::string& productName() const { return link.identity().product; }
};

// The open reader, or null. It appears here only once it is ready for use.
std::shared_ptr<DOV_DEVICE> Dev_Current();
std::shared_ptr<DOV_DEVICE> Dev_ExchangeCurrent(std::shared_ptr<DOV_DEVICE> device);

// Still answers after that reader is closed.
bool Dev_LastOpenedIsNewer();

// A whole register block. What a short reply leaves out reads as zero.
template <WireRecord Block>
DOV_STATUS Reg_Read(DOV_DEVICE& device, Block& block, uint8_t ext = 0,
                    Register reg = Block::kRegister) {
    block = Block{};
    return Usb_ReadRegister(device.link, reg, ext, WritableWireBytes(block));
}

// A block that the library cannot do without, such as the hardware configuration that an open
// goes by: a reply shorter than the block fails with DOV_ST_COMM, since zeros in place of the rest
// would describe another reader.
template <WireRecord Block>
DOV_STATUS Reg_ReadWhole(DOV_DEVICE& device, Block& block, uint8_t ext = 0,
                         Register reg = Block::kRegister) {
    block = Block{};
    const std::span<uint8_t> bytes = WritableWireBytes(block);
    size_t received = 0;
    DOV_TRY(Usb_ReadRegister(device.link, reg, ext, bytes, &received));
    return received < bytes.size() ? DOV_ST_COMM : DOV_ST_OK;
}

template <WireRecord Block>
DOV_STATUS Reg_Write(DOV_DEVICE& device, const Block& block, uint8_t ext = 0,
                     Register reg = Block::kRegister) {
    return Usb_WriteRegister(device.link, reg, ext, WireBytes(block));
}

// An older reader needs time to apply a register before the next command.
template <WireRecord Block>
DOV_STATUS Reg_WriteAndSettle(DOV_DEVICE& device, const Block& block, uint8_t ext = 0,
                              Register reg = Block::kRegister) {
    const DOV_STATUS status = Reg_Write(device, block, ext, reg);
    if (!device.isNewer())
        Pause(20ms);
    return status;
}

// Reads one of the document block's four views, or the block itself where there are none.
DOV_STATUS Reg_ReadDocument(DOV_DEVICE& device, Register view, uint8_t id, DocumentBlock& block);
DOV_STATUS Reg_ReadDocumentInfo(DOV_DEVICE& device, uint8_t id, DocumentInfo& info);

// Reads the reader's status, and fails with the gravest error that it shows.
DOV_STATUS Dev_ReadStatus(DOV_DEVICE& device, ReaderStatus& status);

} // namespace dov::usb
