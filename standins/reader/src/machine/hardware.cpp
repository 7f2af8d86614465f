/*
 * Builds the reader's configuration register once, from a table of models and the config's
 * overrides, then answers questions about the reader by decoding it. The overrides go in last, so
 * answers taken from the bytes follow them rather than the model. The generation and the
 * configured shading mode are kept outside the register. Sizes build on one another: the line
 * format gives the resolution, that the size of the second table, and that the number of sensor
 * elements.
 */
#include "machine/hardware.h"

#include <algorithm>
#include <string_view>

namespace dov::sim {
namespace {

// Byte offsets in the register. Bytes that have no name here, apart from the versions at the
// start, stay 0 unless the config sets them.
enum Field : size_t {
    kReaderKind = 8,
    kBoard = 9,
    kFrontUnit = 14,
    kRearUnit = 15,
    kPockets = 16,
    kDoubleFeedSensor = 17,
    kMagneticHead = 18,
    kModuleVersion = 19,
    kRecognition = 20,
    kModuleRelease = 21,
    kLineFormat = 23,
    kFeeder = 24,
    kPrinter = 27,
    kBadgeReader = 41,
    kSecondScanUnit = 42,
    kLevel = 44,
    kProtocol = 45,
    kSize = 46,
};

constexpr std::string_view kVersions = "03143102"; // system, then firmware
constexpr uint8_t kBoardKind = 0x80;
constexpr uint8_t kDualBoard = 0x84;
constexpr uint8_t kUnifiedBoard = 0x86;
constexpr uint8_t kFirstA4Kind = 192;
constexpr uint8_t kLines200Dpi = 2;
constexpr uint8_t kLines300Dpi = 3;
constexpr uint8_t kAutomaticFeeder = 2;
constexpr uint8_t kThreeTrackBadgeReader = 7;
constexpr int kChequeSensorElements = 864;

struct Model {
    std::string_view name;
    int generation;
    uint8_t kind;
    uint8_t pockets;
    ScannerUnit unit;
    Recognition recognition;
    bool printer;
    bool badge;
};

constexpr Model kModels[] = {
    {"DOV7206", 3, 137, 3, ScannerUnit::UltravioletPair, Recognition::Module, true, true},
    {"DOV7211", 3, 138, 12, ScannerUnit::Colour, Recognition::Module, true, true},
    {"DOV6205AF", 3, 129, 2, ScannerUnit::Colour, Recognition::Module, true, false},
    {"DOV5205AF", 3, 133, 1, ScannerUnit::Colour, Recognition::Host, true, false},
    {"DOV8210", 3, 196, 1, ScannerUnit::Infrared, Recognition::Host, false, false},
    {"DOV7200", 2, 128, 3, ScannerUnit::Colour, Recognition::Module, true, true},
    {"DOV7210", 2, 130, 12, ScannerUnit::Colour, Recognition::Module, true, true},
};

// An unknown name gives the first model in the table, without an error.
const Model& ModelNamed(std::string_view name) {
    const auto* model = std::find_if(std::begin(kModels), std::end(kModels),
                                     [&](const Model& m) { return m.name == name; });
    return model == std::end(kModels) ? kModels[0] : *model;
}

} // namespace

Hardware::Hardware(const Config& config) : bytes_(kSize), shadingMode_(config.shadingMode) {
    const Model& model = ModelNamed(config.model);
    // The config's generation wins over the model's; a value other than 2 counts as newer.
    older_ = config.generation.value_or(model.generation) == 2;
    // Eight characters without a terminator fill bytes 0 to 7, right up to kReaderKind.
    std::copy(kVersions.begin(), kVersions.end(), bytes_.begin());
    bytes_[kReaderKind] = model.kind;
    bytes_[kBoard] = kBoardKind;
    bytes_[kFrontUnit] = bytes_[kRearUnit] = static_cast<uint8_t>(model.unit);
    bytes_[kPockets] = model.pockets;
    bytes_[kDoubleFeedSensor] = bytes_[kMagneticHead] = 1;
    bytes_[kRecognition] = static_cast<uint8_t>(model.recognition);
    if (model.recognition == Recognition::Module) {
        bytes_[kModuleVersion] = 0x42;
        bytes_[kModuleRelease] = 0x07;
    }
    bytes_[kPrinter] = model.printer ? 1 : 0;
    bytes_[kBadgeReader] = model.badge ? kThreeTrackBadgeReader : 0;
    // On the older generation these bytes stay 0 here; sensorDpi() then gives 200.
    if (!older_) {
        bytes_[kLineFormat] = kLines200Dpi;
        bytes_[kFeeder] = kAutomaticFeeder;
        bytes_[kLevel] = static_cast<uint8_t>(config.firmwareLevel);
        bytes_[kProtocol] = config.firmwareLevel >= 130 ? 1 : 0;
    }
    // Last, so that the config wins over what is set above. Setting byte 8 to 196, for example,
    // makes isA4() true for a cheque model too. An offset past the register's 46 bytes makes at()
    // throw.
    for (const auto& [at, value] : config.hardware)
        bytes_.at(at) = value;
}

int Hardware::level() const {
    // The older generation has level 0 even if the config sets that byte, so checks such as
    // level() >= 119 fail there.
    return older_ ? 0 : bytes_[kLevel];
}

bool Hardware::isA4() const {
    return bytes_[kReaderKind] >= kFirstA4Kind;
}

ScannerUnit Hardware::unit(Side side) const {
    return static_cast<ScannerUnit>(bytes_[side == Side::Front ? kFrontUnit : kRearUnit]);
}

Recognition Hardware::recognition() const {
    // The older generation has two codes for leaving the reading to the host.
    if (older_ && bytes_[kRecognition] == 2)
        return Recognition::Host;
    return static_cast<Recognition>(bytes_[kRecognition]);
}

int Hardware::pockets() const {
    return bytes_[kPockets];
}

bool Hardware::hasMagneticHead() const {
    return bytes_[kMagneticHead] != 0;
}

bool Hardware::hasSecondScanUnit() const {
    return bytes_[kSecondScanUnit] == 1;
}

bool Hardware::passesModuleBlocks() const {
    return bytes_[kBoard] == kDualBoard || bytes_[kBoard] == kUnifiedBoard;
}

int Hardware::sensorDpi() const {
    return bytes_[kLineFormat] == kLines300Dpi ? 300 : 200;
}

int Hardware::sensorElements() const {
    // At 200 dpi an A4 reader has 1728 elements and a cheque reader 864.
    return isA4() ? secondTableSize() : secondTableSize() / 2;
}

int Hardware::secondTableSize() const {
    // Multiplies before it divides, since 300 / 200 in whole numbers would be 1: 2 * 864 * 300 /
    // 200 = 2592.
    return 2 * kChequeSensorElements * sensorDpi() / 200;
}

int Hardware::shadingMode() const {
    // Must come before the level checks, as the older generation's level of 0 would give mode 2.
    // On the newer one the level fixes the mode up to 115, and from 116 on the config's choice
    // counts.
    if (older_)
        return 1;
    if (level() < 114)
        return 2;
    return level() < 116 ? 3 : shadingMode_;
}

} // namespace dov::sim
