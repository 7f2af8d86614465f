// What a reader is built with: its hardware-configuration register, and what follows from it.
#pragma once

#include "dov_sim.h"

namespace dov::sim {

enum class ScannerUnit : uint8_t {
    None = 0,
    Colour = 14,
    Grey = 15,
    UltravioletPair = 16, // scans once with the ultraviolet lamp off, once with it on
    Infrared = 18,
    Ultraviolet = 19,
};

enum class Recognition : uint8_t { None = 0, Module = 1, Host = 3 };

class Hardware {
public:
    explicit Hardware(const Config& config);

    const Bytes& bytes() const { return bytes_; }
    bool older() const { return older_; }
    int level() const;
    bool isA4() const;
    ScannerUnit unit(Side side) const;
    Recognition recognition() const;
    int pockets() const;
    bool hasMagneticHead() const;
    bool hasSecondScanUnit() const;
    // Kinds 0x84 and 0x86 take the recognition module's firmware as blocks, and pass them on; the
    // others leave it to the module's own loader.
    bool passesModuleBlocks() const;
    int sensorDpi() const;
    int sensorElements() const;
    int secondTableSize() const;
    int shadingMode() const;
    // Dots between the sheet's bottom edge and the end of the sensor.
    int deckGap() const { return older_ ? 6 : 16; }

private:
    Bytes bytes_;
    bool older_;
    int shadingMode_;
};

} // namespace dov::sim
