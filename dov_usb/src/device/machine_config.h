#pragma once

#include "device/calibration.h"

#include <cstdint>
#include <filesystem>

namespace dov::usb {

enum class UnitKind : uint32_t {
    None = 0,
    Colour = 1,
    UvPair = 2, // colour, and an ultraviolet image with its companion
    Infrared = 3,
    Grey = 4,
    Ultraviolet = 5,
    Unknown = 6,
};
enum class MagneticKind : uint32_t { None, Standard, Unknown };
enum class RecognitionKind : uint32_t { None, OnBoard, OnHost, Unknown };
enum class BadgeKind : uint32_t { None, First, Second, Unknown };

// What a newer reader is fitted with, and how the settings file says to work with it. All zero on
// the older generation.
struct DOV_MACHINE_CONFIG {
    uint32_t machineClass = 0; // 2 and 5 to 16; 0 when unknown
    bool newerFamily = false;  // the wide machines: classes 10, 11, 12, 15 and 16
    UnitKind frontUnit{};
    UnitKind rearUnit{};
    MagneticKind magnetic{};
    RecognitionKind recognition{};
    BadgeKind badge{};
    uint8_t pocketCount = 0;
    bool sortsEarly = false;
    uint8_t feederKind = 0;
    uint8_t nbt = 0;

    uint32_t tableLineSize = 0;
    uint32_t secondTableSize = 0;
    CalibrationTables tables;

    bool hostImageProcessing = false;
    bool engineA = false;
    bool engineB = false;
    bool engineC = false;
    bool barcodeEngine = false;
    bool deskew = false;
    bool magneticEmulation = false;
    bool infraredRecognition = false;
    std::filesystem::path stripFolder;
    int32_t imageBufferSize = -1;
    int32_t hostImageBufferSize = -1;

    UnitKind unit(bool rear) const { return rear ? rearUnit : frontUnit; }

    // Whether the host may turn the infrared images on, to read the codeline from them.
    bool readsCodelineInInfrared() const {
        return hostImageProcessing && recognition == RecognitionKind::OnHost &&
               frontUnit == UnitKind::Infrared;
    }
};

// Fills device.config from the reader and the settings file, and downloads the calibration tables.
DOV_STATUS Dev_Configure(DOV_DEVICE& device);

} // namespace dov::usb
