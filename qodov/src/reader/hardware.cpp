/*
 * Holds the table of supported models and asks the open reader what it can do. A model is found by
 * id or name; ReadHardware then joins it with the configuration register to settle who computes
 * the images, how they lie and which firmware is present. ReadTransport reads the same register
 * again for the transport limits. A failed lookup or read raises, so callers get no partial
 * answer.
 */
#include "reader/hardware.h"

#include "base/code_map.h"
#include "base/text.h"
#include "dov_usb.h"

#include <algorithm>

namespace dov::qo {
namespace {

using enum Model::Feature;

constexpr uint32_t kEndorsingReader = kOcr | kDoubleFeed | kPrinter | kOwnTextPerDocument;

// Place n - 1 of the last column holds the register code of work mode n. The zeros must come last,
// because lastWorkMode stops at the first.
constexpr Model kModels[] = {
    {QD_MM__DOV5205, "DOV5205", kFrames | kPrinter, {1, 0, 0}},
    {QD_MM__DOV5205AF, "DOV5205AF", kFrames | kDoubleFeed | kPrinter, {1, 0, 0}},
    {QD_MM__DOV6205AF, "DOV6205AF", kOcr | kFrames | kDoubleFeed | kPrinter, {1, 2, 0}},
    {QD_MM__DOV7205, "DOV7205", kEndorsingReader, {1, 4, 0}},
    {QD_MM__DOV7206, "DOV7206", kEndorsingReader, {1, 4, 6}},
    {QD_MM__DOV7210, "DOV7210", kEndorsingReader, {1, 4, 0}},
    {QD_MM__DOV7211, "DOV7211", kEndorsingReader, {1, 4, 6}},
    {QD_MM__DOV8210, "DOV8210", kFrames | kDoubleFeed | kA4, {1, 0, 0}},
};

// Dots per inch, and the configuration's `cr`.
constexpr CodePair kSensorResolutions[] = {{200, 2}, {300, 3}};

constexpr uint8_t kCfg1HostImages = 0x01;
constexpr uint8_t kFirstLevelWithStartDelay = 125;
// The older generation has no firmware level. It lacks the registers that an opening machine
// writes, and describes its sensor otherwise.
constexpr uint8_t kOlderGenerationLevel = 0;

template <typename Matches>
const Model& FindModel(Matches matches) {
    const auto* model = std::find_if(std::begin(kModels), std::end(kModels), matches);
    Require(model != std::end(kModels), QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_MODEL);
    // The reference points into the static table, so it stays valid for the whole run.
    return *model;
}

DOV_REG_HWCONFIG_EX ReadConfiguration() {
    DOV_REG_HWCONFIG_EX config{};
    CheckDevice(DOV_GetRegister_HWConfigEx(kAnyDevice, &config),
                QD_ERR__MACHINE_FAILURE__REGISTER_READ_ERROR);
    return config;
}

// The version fields hold two characters each.
std::string FirmwareVersion(const DOV_REG_HWCONFIG_EX& config) {
    // The two characters of `fwe1` are split between the halves. With fwe1 = 0x4132, fwv = 0x3100,
    // fwr = 0x3433 and fwe2 = 0x3635, the system part is "2.1.34", the firmware part is "A.56" and
    // the result is "2.1.34-A.56".
    const auto low = [](uint16_t field) { return static_cast<char>(field & 0xFF); };
    const auto high = [](uint16_t field) { return static_cast<char>(field >> 8); };
    const std::string system = {low(config.fwe1), '.', high(config.fwv), '.', low(config.fwr),
                                high(config.fwr)};
    const std::string firmware = {high(config.fwe1), '.', low(config.fwe2), high(config.fwe2)};
    return system + '-' + firmware;
}

} // namespace

// The index of the first zero equals the number of modes: {1, 2, 0} gives 2. With no zero, as in
// {1, 4, 6}, the search ends past the last element and the result is 3.
QODOV_WORK_MODE Model::lastWorkMode() const {
    return static_cast<QODOV_WORK_MODE>(std::find(workModes.begin(), workModes.end(), 0) -
                                        workModes.begin());
}

QODOV_SCAN_SIZE Model::scanSize() const {
    return has(kA4) ? QD_SS__A4 : QD_SS__A6;
}

const Model& ModelById(QODOV_MACHINE_MODEL id) {
    return FindModel([id](const Model& model) { return model.id == id; });
}

const Model& ModelByName(std::string_view name) {
    return FindModel([name](const Model& model) { return model.name == name; });
}

Hardware ReadHardware(const Model& model) {
    const DOV_REG_HWCONFIG_EX config = ReadConfiguration();
    // Must come before `cr` is translated, since that code fits kSensorResolutions only on the
    // newer generation.
    Require(config.dovp != kOlderGenerationLevel,
            QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_VERSION);
    const bool hostImages = (config.cfg1 & kCfg1HostImages) != 0;
    const auto resolution = static_cast<uint32_t>(FromDevice(kSensorResolutions, config.cr));
    // A page scanner is refused unless the host computes its images; other models may work either
    // way.
    Require(hostImages || !model.has(kA4), QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_VERSION);
    return {.model = model,
            .hostImages = hostImages,
            .nbt = config.nbt,
            .nativeOrientation = hostImages ? QD_SO__VERTICAL : QD_SO__HORIZONTAL,
            .resolution = resolution,
            .firmwareVersion = FirmwareVersion(config),
            .firmwareLevel = config.dovp};
}

Transport ReadTransport() {
    const DOV_REG_HWCONFIG_EX config = ReadConfiguration();
    // Level 125 has the start delay, level 124 does not.
    return {.pockets = config.pock, .hasStartDelay = config.dovp >= kFirstLevelWithStartDelay};
}

std::string ReadSerialNumber() {
    std::array<char, DOV_SERIAL_NUMBER_SIZE> text{};
    const int32_t status = DOV_GetSerialNumber(kAnyDevice, text.data());
    // Firmware that cannot tell its serial number is too old to be served.
    CheckDevice(status, status == DOV_ERR_NOT_SUPPORTED
                            ? QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_VERSION
                            : QD_ERR__MACHINE_FAILURE__REGISTER_READ_ERROR);
    return TextIn(text);
}

} // namespace dov::qo
