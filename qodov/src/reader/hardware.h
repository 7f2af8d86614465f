#pragma once

#include "qodov.h"

#include <array>
#include <string>
#include <string_view>

namespace dov::qo {

// The device library serves one reader and ignores the handle, but for DOV_GetErrorId.
inline constexpr uint32_t kAnyDevice = 0;
inline constexpr uint32_t kOpenDevice = 1;

struct Model {
    enum Feature : uint32_t {
        kOcr = 1 << 0,        // the reader gives an optical codeline
        kFrames = 1 << 1,     // codelines and barcodes may be read in its images
        kDoubleFeed = 1 << 2, // has a double-feed sensor
        kPrinter = 1 << 3,
        kOwnTextPerDocument = 1 << 4, // the printer takes a text for a document already in the path
        kA4 = 1 << 5, // a page scanner: its images need the host, which can straighten them
    };

    QODOV_MACHINE_MODEL id;
    std::string_view name;
    uint32_t features;
    // The general register's `wmod` for work modes 1 to 3; 0 from the first that the model lacks.
    std::array<uint8_t, 3> workModes;

    [[nodiscard]] bool has(Feature feature) const { return (features & feature) != 0; }
    [[nodiscard]] QODOV_WORK_MODE lastWorkMode() const;
    [[nodiscard]] QODOV_SCAN_SIZE scanSize() const;
};

// Both raise QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_MODEL.
const Model& ModelById(QODOV_MACHINE_MODEL id);
const Model& ModelByName(std::string_view name);

// What an open reader says about itself.
struct Hardware {
    Model model;
    bool hostImages = false; // the host, not the reader, computes the final images
    uint8_t nbt = 0;         // the background threshold, for dov_img
    QODOV_SCAN_ORIENTATION nativeOrientation = QD_SO__HORIZONTAL;
    uint32_t resolution = 0; // of the sensor, in dots per inch
    std::string firmwareVersion;
    uint8_t firmwareLevel = 0;
};

struct Transport {
    int32_t pockets = 1;
    bool hasStartDelay = false;
};

// Each reads the hardware configuration of the open reader.
Hardware ReadHardware(const Model& model);
Transport ReadTransport();

std::string ReadSerialNumber();

} // namespace dov::qo
