// The registers that the host writes and the reader keeps.
#pragma once

#include "machine/command.h"
#include "machine/hardware.h"

namespace dov::sim {

enum class Register : uint8_t {
    General = 0x80,
    Decode = 0x81,
    Printer = 0x82,
    Image = 0x83,
    Pocket = 0x84,
    Counter = 0x85,
    StopFlags = 0x86,
    ScanUnit = 0x88,
    Serial = 0x89,
    Feeder = 0x8A,
};

enum class ImageMode : uint8_t {
    None = 0,
    Grey = 1,
    Colour = 2,
    RedDropped = 3,
    GreyUltraviolet = 5,
    ColourUltraviolet = 6,
    GreyInfrared = 7,
    ColourInfrared = 8,
};

// In units of 16 dots.
struct Window {
    static constexpr int kUnitDots = 16;

    int x, y, width, height;
    bool defined() const { return width != 0 || height != 0; }
};

// The settings as they stood when a document was fed; they hold for it to the end.
struct Job {
    int workMode = 0;
    uint8_t doubleFeedMode = 0;
    bool secondScanUnit = false;
    bool bothCodelines = false;
    uint8_t magneticFonts = 0;
    uint8_t opticalFonts = 0;
    Bytes imageRegister;
    ImageMode imageMode = ImageMode::None;
    int resolution = 0;
    std::array<Window, 2> windows{};
};

class Settings {
public:
    Settings(const Hardware& hardware, Routes& routes);

    void PowerOn();
    void Overwrite(Register number, const Bytes& bytes);
    void CountPrint();

    const Bytes& block(Register number) const { return blocks_.at(number); }
    Job job() const;
    int defaultPocket() const;
    bool printerOn() const;

private:
    const Hardware& hardware_;
    std::map<Register, Bytes> blocks_;
};

} // namespace dov::sim
