// The register blocks in which a reader describes itself, byte for byte as they travel.
#pragma once

#include "device/blocks.h"

namespace dov::usb {

struct HardwareBlock {
    static constexpr Register kRegister = Register::Hardware;
    static constexpr uint8_t kRecognitionOnBoard = 1; // values of `recognition`
    static constexpr uint8_t kRecognitionAssisted = 2;
    static constexpr uint8_t kRecognitionOnHost = 3;

    struct Fitting {
        uint8_t kind = 0; // 0 when absent
        uint8_t reserved = 0;
    };

    uint8_t systemVersion[4] = {}; // characters
    uint8_t firmwareVersion[4] = {};
    uint8_t readerKind = 0; // 8
    uint8_t boardKind = 0;
    uint8_t reserved10[4] = {};
    uint8_t frontUnit = 0; // 14
    uint8_t rearUnit = 0;
    uint8_t pocketCount = 0; // 16
    uint8_t doubleFeedSensor = 0;
    uint8_t magneticReader = 0;
    uint8_t recognitionMajor = 0; // BCD
    uint8_t recognition = 0;      // 20
    uint8_t recognitionMinor = 0;
    uint8_t barcodeReader = 0;
    uint8_t lineFormat = 0;
    uint8_t feederFlags = 0; // 24
    uint8_t auxHardwareMajor = 0;
    uint8_t auxHardwareMinor = 0;
    Fitting inkjets[3] = {};      // 27
    uint8_t auxFirmwareMajor = 0; // 33
    uint8_t auxFirmwareMinor = 0;
    Fitting stamps[3] = {};  // 35
    uint8_t badgeReader = 0; // 41
    uint8_t secondTableSet = 0;
    uint8_t coprocessor = 0;
    uint8_t firmwareLevel = 0; // 44
    uint8_t protocolVariant = 0;

    bool sortsEarly() const { return (feederFlags & 0x01) != 0; }
    bool hasSecondFeederKind() const { return (feederFlags & 0x02) != 0; }
};
static_assert(sizeof(HardwareBlock) == 46);

struct ExtraConfigBlock {
    static constexpr Register kRegister = Register::ExtraConfig;
    static constexpr uint8_t kExt = 1;

    uint8_t flags = 0;
    uint8_t reserved1[63] = {};

    bool lowBackground() const { return (flags & 0x01) != 0; }
};
static_assert(sizeof(ExtraConfigBlock) == 64);

enum class ReaderState : uint8_t { Busy = 0, Ready = 1, Idle = 2 };

struct ReaderStatus {
    static constexpr Register kRegister = Register::Reader;

    // From firmware level 123 a request's ext names the fields wanted; 0 asks for all.
    static constexpr uint8_t kWantState = 0x01;
    static constexpr uint8_t kWantError = 0x02;
    static constexpr uint8_t kWantFeeder = 0x04;
    static constexpr uint8_t kWantPath = 0x08;
    static constexpr uint8_t kWantPockets = 0x10;
    static constexpr uint8_t kWantBadge = 0x20;

    ReaderState state{};
    uint8_t fontAck = 0; // not 0 once a chunk of an inkjet font is stored
    uint8_t feedFlags = 0;
    uint8_t reserved3 = 0;
    uint8_t error = 0; // 4
    uint8_t reserved5 = 0;
    uint8_t feeder = 0;  // not 0 with paper in it
    uint8_t path = 0;    // likewise
    uint8_t pockets = 0; // 8: a bit for each full pocket
    uint8_t badge = 0;
    uint8_t readFlags = 0;
    uint8_t reserved11 = 0;

    bool ready(int firmwareLevel) const {
        return firmwareLevel >= 125 ? (feedFlags & 0x01) != 0 : state == ReaderState::Ready;
    }
    bool hasError(int bit) const { return (error >> bit & 1) != 0; }
    bool jammed() const { return hasError(0) || hasError(2); }
    bool skipsCodeline() const { return (readFlags & 0x01) != 0; }
};
static_assert(sizeof(ReaderStatus) == 12);

enum class DocState : uint8_t { Unknown = 0, InPath = 1, Ejected = 2, NoDocument = 3, Fault = 255 };
enum class CodelineState : uint8_t { None = 0, Pending = 1, Read = 3, Rejects = 5, Empty = 7 };
enum class ImageState : uint8_t { None = 0, Pending = 1, Ready = 2 };

// Register::Document and its four views. The request's ext is the document's id.
struct DocumentBlock {
    static constexpr Register kRegister = Register::Document;

    uint8_t id = 0;
    uint8_t unitAndForm = 0;
    DocState state{};
    uint8_t doubleFeed = 0;
    CodelineState codeline{}; // 4
    uint8_t orientations = 0;
    uint8_t inkjetState = 0;
    uint8_t stampState = 0;
    ImageState images{}; // 8
    Be16 lines{};
    Be16 samples{};
    uint8_t resampling = 0; // 13
    uint8_t errorId = 0;    // in Register::DocumentFeed
    uint8_t pocket = 0;

    uint8_t unit() const { return unitAndForm & 0x01; }
    uint8_t form() const { return unitAndForm >> 2 & 0x0F; }
    bool stopped() const { return doubleFeed == 2; }
    uint8_t orientation(bool rear) const { return rear ? orientations >> 4 : orientations & 0x0F; }
};
static_assert(sizeof(DocumentBlock) == 16);

// The request's ext chooses one of three views.
struct SorterBlock {
    static constexpr Register kRegister = Register::Sorter;
    static constexpr uint8_t kViews = 3;
    static constexpr uint8_t kFull = 0x01; // bits of each pocket's byte
    static constexpr uint8_t kPathOccupied = 0x02;

    uint8_t reserved0 = 0;
    uint8_t pockets[kMaxPockets] = {};
    uint8_t state[2] = {};
    uint8_t reserved63 = 0;
};
static_assert(sizeof(SorterBlock) == 64);

// Answers the older text channel and each block of a firmware download.
struct AcknowledgeBlock {
    static constexpr Register kRegister = Register::Acknowledge;

    uint8_t status = 0;
    uint8_t reserved1[3] = {};
    uint8_t blockNumber = 0; // 4
    uint8_t reserved5[3] = {};
    Be32 crc{};

    bool ready() const { return status == 1; }
};
static_assert(sizeof(AcknowledgeBlock) == 12);

struct TableStatusBlock {
    static constexpr Register kRegister = Register::TableStatus;

    uint8_t status = 0;
    uint8_t reserved1 = 0;
    uint8_t result = 0;
    uint8_t reserved3 = 0;
    uint8_t blockNumber = 0; // 4: runs from 1 to 255, then from 1 again
    uint8_t reserved5 = 0;
    Be16 linesAccepted{};
    Be16 linesRefused{};

    bool ready() const { return status == 1; }
    bool failed() const { return status == 255; }
};
static_assert(sizeof(TableStatusBlock) == 10);

} // namespace dov::usb
