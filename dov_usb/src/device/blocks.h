// The register blocks that configure a reader, byte for byte as they travel.
#pragma once

#include "link/protocol.h"

namespace dov::usb {

// Sizes the flag array of StopFlagsBlock, whose 64 wire bytes are 1 + 60 + 3; another value needs
// another amount of padding there.
inline constexpr uint8_t kMaxPockets = 60;

// Fields stand in wire order, and the numbers beside some of them are byte offsets. A new field
// has to take its place from the reserved bytes, or the size assertion below fails.
struct GeneralBlock {
    static constexpr Register kRegister = Register::General;
    static constexpr uint8_t kAllBadgeTracks = 0x0F;

    uint8_t enabled = 0;
    uint8_t workMode = 0;
    uint8_t reserved2 = 0;
    uint8_t doubleFeedDetection = 0;
    uint8_t doubleThickness = 0; // 4
    uint8_t self = 0;
    uint8_t reserved6 = 0;
    uint8_t badge = 0;
    uint8_t speaker = 0; // 8
    uint8_t reserved9 = 0;
    Be16 delay{};
    uint8_t reserved12[3] = {};
    uint8_t doubleFeedAction = 0; // 15, read only

    bool runsAutomatically() const { return workMode == 1; }
    // Bits outside the low four do not count: 0x10 gives false, 0x12 gives true.
    bool readsBadges() const { return (badge & kAllBadgeTracks) != 0; }
    bool stopsOnDoubleFeed() const { return doubleFeedAction == 2 || doubleFeedAction == 6; }
};
static_assert(sizeof(GeneralBlock) == 16);

struct DecodeBlock {
    static constexpr Register kRegister = Register::Decode;
    static constexpr uint8_t kBetterCodeline = 1; // values of `mode`
    static constexpr uint8_t kBothCodelines = 2;

    uint8_t mode = 0;
    uint8_t reserved1[3] = {};
    uint8_t magneticType = 0; // 4
    uint8_t magneticStart = 0;
    uint8_t magneticLength = 0;
    uint8_t reserved7 = 0;
    uint8_t opticalType = 0;   // 8
    uint8_t opticalStart = 0;  // mm
    uint8_t opticalLength = 0; // mm
    uint8_t reserved11 = 0;
    uint8_t barcode = 0; // 12
    uint8_t reserved13[2] = {};
    uint8_t opticalFromImage = 0; // 15

    // Drops the upper six bits, so 0x05 gives 1.
    uint8_t magneticFonts() const { return magneticType & 0x03; }
    // Keeps the low six bits: the wire code 70 (0x46) gives 6.
    uint8_t opticalFonts() const { return opticalType & 0x3F; }
};
static_assert(sizeof(DecodeBlock) == 16);

// A byte from the reader can hold a value with no name here, such as 4, so a switch over this type
// needs a default.
enum class ImageMode : uint8_t {
    Off = 0,
    Grey = 1,
    Colour = 2,
    SecondGrey = 3,
    UvGrey = 5,
    UvColour = 6,
    IrGrey = 7,
    IrColour = 8,
};

// Horizontal by vertical, in dpi.
enum class Resolution : uint8_t {
    Dpi100x200 = 1,
    Dpi200 = 2,
    Dpi200x100 = 3,
    Dpi100 = 4,
    Front200Rear100 = 5,
    Dpi300 = 7,
};

// In units of 16 dots.
struct ImageWindow {
    // Window fields are bytes, so the largest value is 255 * 16 = 4080 dots.
    static constexpr int kUnitDots = 16;

    uint8_t x = 0, y = 0, w = 0, h = 0;

    // A position alone does not define a window: x = 5 with zero width and height counts as none.
    bool defined() const { return w != 0 || h != 0; }
};

// The image register. Register::DocumentInfo gives the same block as it stood for one document,
// with the bytes from 25 on filled in.
struct ImageBlock {
    // DocumentInfo is the same type and so carries this constant too; reading one document's block
    // means naming Register::DocumentInfo in the call.
    static constexpr Register kRegister = Register::Image;

    ImageMode mode{};
    uint8_t reserved1 = 0;
    Resolution resolution{};
    uint8_t stripSource = 0;
    uint8_t greyDepth = 0; // 4
    uint8_t reserved5 = 0;
    uint8_t colour = 0;
    uint8_t reserved7 = 0;
    uint8_t crop = 0; // 8
    uint8_t reserved9 = 0;
    uint8_t compression = 0;
    uint8_t quality = 0;
    int8_t brightness = 0; // 12
    uint8_t reserved13 = 0;
    int8_t contrast = 0;
    uint8_t reserved15 = 0;
    // Two windows of four bytes fill offsets 16 to 23.
    ImageWindow windows[2] = {}; // 16
    uint8_t bf = 0;              // 24
    uint8_t secondUnit = 0;      // scanned with the second table set, and with no codeline
    uint8_t shadingMode = 0;
    // 0x53 is 3 on the left and 5 on the right, before the sixteens are added.
    uint8_t marginsLow = 0; // left in the low nibble, right in the high one
    uint8_t frontKinds = 0; // 28: a bit for each image that exists
    uint8_t rearKinds = 0;
    uint8_t marginsHigh = 0; // the margins' sixteens, from firmware level 127
    uint8_t reserved31 = 0;

    // Any value but 2 crops, the zero of a fresh block included.
    bool cropsBorder() const { return crop != 2; }
    bool takesInfrared() const { return mode == ImageMode::IrGrey || mode == ImageMode::IrColour; }
};
static_assert(sizeof(ImageBlock) == 32);
using DocumentInfo = ImageBlock;

// Six heads of four bytes, stamps first, make the 24 bytes.
struct PrinterBlock {
    static constexpr Register kRegister = Register::Printer;

    struct Head {
        uint8_t on = 0;
        uint8_t delay = 0;
        uint8_t pressure = 0; // the first stamp's only
        uint8_t reserved = 0;
    };

    Head stamps[3] = {};
    Head inkjets[3] = {};
};
static_assert(sizeof(PrinterBlock) == 24);

struct CounterBlock {
    static constexpr Register kRegister = Register::Counters;

    struct Counter {
        Be32 prints{};
        uint8_t reserved[4] = {};
    };

    Counter inkjets[3] = {};
};
static_assert(sizeof(CounterBlock) == 24);

// Register::Pocket and Register::DocumentPocket.
struct PocketBlock {
    // Names just one of the two registers: a read of Register::DocumentPocket has to name that one
    // itself.
    static constexpr Register kRegister = Register::Pocket;

    uint8_t pocket = 0;
};

struct StopFlagsBlock {
    static constexpr Register kRegister = Register::StopFlags;
    static constexpr uint8_t kStopWhenFull = 0x04;

    uint8_t reserved0 = 0;
    // pockets[0] lies at offset 1, after the reserved byte.
    uint8_t pockets[kMaxPockets] = {};
    uint8_t reserved61[3] = {};
};
static_assert(sizeof(StopFlagsBlock) == 64);

struct ScanUnitBlock {
    static constexpr Register kRegister = Register::ScanUnit;

    uint8_t unit = 0;
    uint8_t reserved1[3] = {};
};
static_assert(sizeof(ScanUnitBlock) == 4);

// The baud rate starts at offset 2, so Be32 must need no alignment; a plain uint32_t would move to
// offset 4 and grow the block to 16 bytes.
struct SerialPortBlock {
    static constexpr Register kRegister = Register::SerialPortV3;

    uint8_t enabled = 0;
    uint8_t reserved1 = 0;
    Be32 baudRate{};
    uint8_t parity = 0; // 6
    uint8_t dataBits = 0;
    uint8_t stopBits = 0;
    uint8_t reserved9[3] = {};
};
static_assert(sizeof(SerialPortBlock) == 12);

struct FeederBlock {
    static constexpr Register kRegister = Register::Feeder;

    uint8_t selector = 0;
    uint8_t secondSelector = 0;
    uint8_t reserved2[30] = {};
};
static_assert(sizeof(FeederBlock) == 32);

} // namespace dov::usb
