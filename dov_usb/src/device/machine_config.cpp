#include "device/machine_config.h"

#include "base/values.h"
#include "device/device.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace dov::usb {
namespace {

// What the bytes of the hardware configuration stand for.
template <class Meaning>
struct Code {
    uint8_t wire;
    Meaning meaning;
};

constexpr Code<uint32_t> kMachineClasses[] = {
    {129, 2},  {132, 5},  {133, 6},  {134, 7},  {135, 8},  {136, 9},  {137, 13},
    {138, 14}, {192, 10}, {193, 11}, {194, 12}, {195, 15}, {196, 16},
};
constexpr Code<UnitKind> kUnitKinds[] = {
    {0, UnitKind::None},    {14, UnitKind::Colour},   {15, UnitKind::Grey},
    {16, UnitKind::UvPair}, {18, UnitKind::Infrared}, {19, UnitKind::Ultraviolet},
};
constexpr Code<MagneticKind> kMagneticKinds[] = {
    {0, MagneticKind::None},
    {1, MagneticKind::Standard},
};
constexpr Code<RecognitionKind> kRecognitionKinds[] = {
    {0, RecognitionKind::None},
    {HardwareBlock::kRecognitionOnBoard, RecognitionKind::OnBoard},
    {HardwareBlock::kRecognitionOnHost, RecognitionKind::OnHost},
};
constexpr Code<BadgeKind> kBadgeKinds[] = {
    {0, BadgeKind::None},
    {6, BadgeKind::First},
    {7, BadgeKind::Second},
};

constexpr uint32_t kSamplesAt200Dpi = 864;
constexpr uint32_t kSamplesAt300Dpi = 1296;
constexpr Code<uint32_t> kSamplesPerLine[] = {
    {0, kSamplesAt200Dpi},
    {2, kSamplesAt200Dpi},
    {3, kSamplesAt300Dpi},
};

constexpr uint32_t kPageScannerClass = 16;
constexpr uint8_t kLowBackground = 24;
constexpr uint8_t kUsualBackground = 64;

template <class Meaning, size_t N>
Meaning Decode(const Code<Meaning> (&codes)[N], uint8_t wire, Meaning otherwise = {}) {
    for (const Code<Meaning>& code : codes) {
        if (code.wire == wire)
            return code.meaning;
    }
    return otherwise;
}

DOV_MACHINE_CONFIG Describe(const HardwareBlock& hardware) {
    DOV_MACHINE_CONFIG config;
    config.machineClass = Decode(kMachineClasses, hardware.readerKind);
    config.newerFamily = IsOneOf(config.machineClass, {10, 11, 12, 15, 16});
    config.frontUnit = Decode(kUnitKinds, hardware.frontUnit, UnitKind::Unknown);
    config.rearUnit = Decode(kUnitKinds, hardware.rearUnit, UnitKind::Unknown);
    config.magnetic = Decode(kMagneticKinds, hardware.magneticReader, MagneticKind::Unknown);
    config.recognition = Decode(kRecognitionKinds, hardware.recognition, RecognitionKind::Unknown);
    config.badge = Decode(kBadgeKinds, hardware.badgeReader, BadgeKind::Unknown);
    config.pocketCount = hardware.pocketCount;
    config.sortsEarly = hardware.sortsEarly();
    if (hardware.firmwareLevel >= 122)
        config.feederKind = hardware.hasSecondFeederKind() ? 2 : 1;

    const uint32_t samples = Decode(kSamplesPerLine, hardware.lineFormat);
    config.tableLineSize = config.newerFamily ? 2 * samples : samples;
    config.secondTableSize = 2 * samples;
    return config;
}

void ReadSettings(const platform::IniFile& ini, const std::string& productName,
                  DOV_MACHINE_CONFIG& config) {
    const auto isOn = [&](const char* section, const std::string& key, bool byDefault) {
        return ini.Integer(section, key, byDefault ? 1 : 0) > 0;
    };
    const bool pageScanner = config.machineClass == kPageScannerClass;
    const bool hostByDefault = pageScanner || (IsOneOf(config.machineClass, {5, 6}) &&
                                               config.tableLineSize == kSamplesAt300Dpi);
    const bool processes = isOn("IMAGE2", productName, hostByDefault);
    const bool recognises = config.recognition == RecognitionKind::OnHost;

    config.hostImageProcessing = processes;
    config.engineA = recognises && isOn("OCR", "ENGINE", !hostByDefault);
    config.engineB = recognises && processes && isOn("OCR", "ENGINE2", false);
    config.engineC = recognises && processes && isOn("OCR", "ENGINE3", hostByDefault);
    config.barcodeEngine = processes && isOn("BARCODE", "ENGINE", true);
    config.deskew = processes && isOn("IMAGE2", "DESKEW", false);
    config.magneticEmulation = config.engineC && isOn("OCR", "MICR_EMULATION", pageScanner);
    config.infraredRecognition =
        config.readsCodelineInInfrared() && ini.Integer("OCR", "IR", 1) != 0;

    const std::string stripFolder = ini.Text("DEBUG", "IMGPATH");
    config.stripFolder =
        stripFolder.empty() ? platform::TemporaryFolder() : platform::PathFromNarrow(stripFolder);
    config.imageBufferSize = ini.Integer("IMAGE", "BUFSIZE", -1);
    config.hostImageBufferSize = ini.Integer("IMAGE2", "BUFSIZE", -1);
}

DOV_STATUS DetermineBackground(DOV_DEVICE& device) {
    DOV_MACHINE_CONFIG& config = device.config;
    if (device.firmwareLevel < 130) {
        config.nbt = config.machineClass == kPageScannerClass ? kLowBackground : kUsualBackground;
    } else if (device.hardware.protocolVariant != 0) {
        ExtraConfigBlock extra;
        DOV_TRY(Reg_Read(device, extra, ExtraConfigBlock::kExt));
        config.nbt = extra.lowBackground() ? kLowBackground : kUsualBackground;
    }
    return DOV_ST_OK;
}

} // namespace

DOV_STATUS Dev_Configure(DOV_DEVICE& device) {
    DOV_TRY(Reg_ReadWhole(device, device.hardware));
    device.config = Describe(device.hardware);
    DOV_TRY(Cal_DownloadTablesV3(device));
    if (device.productName().empty())
        return DOV_ST_BAD_VALUE;
    ReadSettings(platform::IniFile(device.settingsFile), device.productName(), device.config);
    return DetermineBackground(device);
}

} // namespace dov::usb
