// What an older reader tells about itself.
#include "base/values.h"
#include "device/registers_v2.h"

namespace dov::usb {
namespace {

constexpr uint8_t kOlderNbt = 64;
constexpr uint8_t kFirstModuleReleaseVersion = 64; // older modules leave their release out
constexpr uint8_t kPathSecondSensor = 0x02;        // only some models have it
constexpr auto kRetryPause = 1000ms;

DOV_REG_HWCONFIG_EX DescribeOlder(const DOV_DEVICE& device, const HardwareBlock& hardware) {
    DOV_REG_HWCONFIG_EX config = Reg_DescribeHardware(device, hardware);
    config.cfg1 = config.cr = config.dovp = config.adf = 0;
    config.shwv_major = config.shwv_minor = config.sfwv_major = config.sfwv_minor = 0;
    config.nbt = kOlderNbt;
    if (!device.hostRecognition && config.ofwv < kFirstModuleReleaseVersion)
        config.ofwr = 0;
    return config;
}

} // namespace

PublicCode Reg_GetHwConfigV2(DOV_DEVICE& device, const HwConfigOutputs& out) {
    DOV_TRY(RequirePointers(1, out.fw, out.exfw, out.dov, out.micr, out.ocr, out.cpbc, out.ink,
                            out.stp));
    HardwareBlock hardware;
    DOV_TRY(Reg_Read(device, hardware));
    DOV_REG_HWCONFIG_EX config = Reg_DescribeHardware(device, hardware);
    config.ocr = hardware.recognition;
    Reg_StoreHwConfig(config, out);
    return DOV_ERR_OK;
}

PublicCode Reg_GetHwConfigExV2(DOV_DEVICE& device, DOV_REG_HWCONFIG_EX* config) {
    DOV_TRY(RequirePointers(1, config));
    *config = {};
    HardwareBlock hardware;
    DOV_TRY(Reg_Read(device, hardware));
    *config = DescribeOlder(device, hardware);
    return DOV_ERR_OK;
}

PublicCode Reg_ReadReaderV2(DOV_DEVICE& device, ReaderStatus& status) {
    DOV_TRY(Reg_Read(device, status));
    const bool secondPathSensor =
        IsOneOf(device.model, {Model::DOV7200, Model::DOV7205, Model::DOV7210});
    if (!secondPathSensor)
        status.path &= ~kPathSecondSensor;
    return DOV_ERR_OK;
}

PublicCode Reg_GetReaderV2(DOV_DEVICE& device, const ReaderOutputs& out) {
    DOV_TRY(RequirePointers(1, out.stat, out.err, out.feed, out.path, out.pock, out.bdg));
    for (uint8_t* field : {out.stat, out.err, out.feed, out.path, out.pock, out.bdg})
        *field = 0;
    ReaderStatus status;
    DOV_TRY(Reg_ReadReaderV2(device, status));
    *out.stat = Raw(status.state);
    *out.err = status.error;
    *out.feed = status.feeder;
    *out.path = status.path;
    *out.pock = status.pockets;
    *out.bdg = status.badge;
    return DOV_ERR_OK;
}

PublicCode Reg_GetReaderRetryV2(DOV_DEVICE& device, const ReaderOutputs& out) {
    PublicCode result = Reg_GetReaderV2(device, out);
    for (int attempt = 0; attempt < 2 && result == DOV_ERR_COMM; ++attempt) {
        Pause(kRetryPause);
        if (attempt == 0)
            result = Reg_GetReaderV2(device, out);
    }
    return result;
}

} // namespace dov::usb
