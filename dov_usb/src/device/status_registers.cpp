#include "device/status_registers.h"

#include "base/values.h"

namespace dov::usb {
namespace {

constexpr uint8_t kKnownErrorBits = 0x7F;
constexpr uint8_t kLastErrorId = 3;

constexpr uint16_t Pack(uint8_t low, uint8_t high) {
    return static_cast<uint16_t>(high << 8 | low);
}

constexpr uint32_t PackWords(uint16_t low, uint16_t high) {
    return uint32_t{high} << 16 | low;
}

constexpr uint8_t Bcd(uint32_t number) {
    return static_cast<uint8_t>(number / 10 % 10 << 4 | number % 10);
}

} // namespace

DOV_REG_HWCONFIG_EX Reg_DescribeHardware(const DOV_DEVICE& device, const HardwareBlock& hardware) {
    const bool onHost = device.hostRecognition;
    const bool waitsInVain = hardware.recognition == HardwareBlock::kRecognitionOnHost && !onHost;
    return {.fwv = Pack(hardware.systemVersion[0], hardware.systemVersion[1]),
            .fwr = Pack(hardware.systemVersion[2], hardware.systemVersion[3]),
            .fwe1 = Pack(hardware.firmwareVersion[0], hardware.firmwareVersion[1]),
            .fwe2 = Pack(hardware.firmwareVersion[2], hardware.firmwareVersion[3]),
            .pock = hardware.pocketCount,
            .dovf = hardware.frontUnit,
            .dovr = hardware.rearUnit,
            .pcb = hardware.boardKind,
            .micr = hardware.magneticReader,
            .cfg1 = device.config.hostImageProcessing,
            .dbfd = hardware.doubleFeedSensor,
            .cr = hardware.lineFormat,
            .ocr = waitsInVain ? uint8_t{0} : hardware.recognition,
            .ofwv = onHost ? uint8_t{0} : hardware.recognitionMajor,
            .ofwr = onHost ? Bcd(device.hostEngineVersion) : hardware.recognitionMinor,
            .shwv_major = hardware.auxHardwareMajor,
            .bdg = hardware.badgeReader,
            .shwv_minor = hardware.auxHardwareMinor,
            .brcd = hardware.barcodeReader,
            .sfwv_major = hardware.auxFirmwareMajor,
            .cprc = hardware.coprocessor,
            .sfwv_minor = hardware.auxFirmwareMinor,
            .ink1 = hardware.inkjets[0].kind,
            .ink2 = hardware.inkjets[1].kind,
            .ink3 = hardware.inkjets[2].kind,
            .nbt = device.config.nbt,
            .stp1 = hardware.stamps[0].kind,
            .stp2 = hardware.stamps[1].kind,
            .stp3 = hardware.stamps[2].kind,
            .mfs = hardware.secondTableSet,
            .dovp = hardware.firmwareLevel,
            .adf = device.config.feederKind,
            .if_ = Raw(device.link.identity().interfaceKind)};
}

void Reg_StoreHwConfig(const DOV_REG_HWCONFIG_EX& config, const HwConfigOutputs& out) {
    StoreIfWanted(out.fw, PackWords(config.fwv, config.fwr));
    StoreIfWanted(out.exfw, PackWords(config.fwe1, config.fwe2));
    StoreIfWanted(out.dov, Pack(config.dovf, config.dovr));
    StoreIfWanted(out.micr, Pack(config.dbfd, config.micr));
    StoreIfWanted(out.ocr, Pack(config.ocr, config.bdg));
    StoreIfWanted(out.cpbc, Pack(config.cprc, config.brcd));
    StoreIfWanted(out.ink, PackWords(Pack(config.ink1, config.ink2), config.ink3));
    StoreIfWanted(out.stp, PackWords(Pack(config.stp1, config.stp2), config.stp3));
}

namespace {

uint8_t WantedFields(const ReaderOutputs& out) {
    return (out.stat ? ReaderStatus::kWantState : 0) | (out.err ? ReaderStatus::kWantError : 0) |
           (out.feed ? ReaderStatus::kWantFeeder : 0) | (out.path ? ReaderStatus::kWantPath : 0) |
           (out.pock ? ReaderStatus::kWantPockets : 0) | (out.bdg ? ReaderStatus::kWantBadge : 0);
}

} // namespace

PublicCode Reg_GetHwConfigV3(DOV_DEVICE& device, const HwConfigOutputs& out) {
    DOV_REG_HWCONFIG_EX config;
    DOV_TRY(Reg_GetHwConfigExV3(device, &config));
    Reg_StoreHwConfig(config, out);
    return DOV_ERR_OK;
}

PublicCode Reg_GetHwConfigExV3(DOV_DEVICE& device, DOV_REG_HWCONFIG_EX* config) {
    DOV_TRY(RequirePointers(1, config));
    *config = {};
    HardwareBlock hardware;
    DOV_TRY(Reg_Read(device, hardware));
    *config = Reg_DescribeHardware(device, hardware);
    return DOV_ERR_OK;
}

PublicCode Reg_GetReaderV3(DOV_DEVICE& device, const ReaderOutputs& out) {
    ReaderStatus status;
    DOV_TRY(Reg_Read(device, status, device.firmwareLevel >= 123 ? WantedFields(out) : 0));
    const uint8_t knownErrors = status.error & kKnownErrorBits;
    StoreIfWanted(out.stat, Raw(status.state));
    StoreIfWanted(out.err, knownErrors != 0 ? knownErrors : status.error);
    StoreIfWanted(out.feed, status.feeder);
    StoreIfWanted(out.path, status.path);
    StoreIfWanted(out.pock, status.pockets);
    StoreIfWanted(out.bdg, status.badge);
    return DOV_ERR_OK;
}

PublicCode Dev_GetErrorId(DOV_DEVICE& device, uint32_t handle, uint8_t id, int32_t* errorId) {
    if (device.firmwareLevel < 125)
        return DOV_ERR_NOT_SUPPORTED;
    DOV_TRY(RequirePointers(2, errorId));
    if (handle != kDeviceHandle)
        return BadArgument(0);
    DocumentBlock document;
    DOV_TRY(Reg_Read(device, document, id, Register::DocumentFeed));
    *errorId = document.errorId <= kLastErrorId ? document.errorId : -1;
    return DOV_ERR_OK;
}

PublicCode Dev_ReceiveDebugData(DOV_DEVICE& device, uint32_t handle, void* buffer, uint32_t* size) {
    DOV_TRY(RequirePointers(2, buffer, size));
    if (handle != kDeviceHandle)
        return BadArgument(0);
    size_t received = 0;
    DOV_TRY(Usb_ReadData(device.link, Page::Debug, 0, {static_cast<uint8_t*>(buffer), *size},
                         &received));
    *size = static_cast<uint32_t>(received);
    return DOV_ERR_OK;
}

} // namespace dov::usb
