// The readers' USB command protocol: every command, register and page number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace dov::usb {

// An unsigned number as it travels: high byte first, unaligned.
template <class Value, size_t Size = sizeof(Value)>
struct BigEndian {
    std::array<uint8_t, Size> bytes{};

    constexpr Value get() const {
        Value value = 0;
        for (const uint8_t byte : bytes)
            value = static_cast<Value>(value << 8 | byte);
        return value;
    }

    constexpr void set(Value value) {
        for (size_t i = 0; i < Size; ++i)
            bytes[i] = static_cast<uint8_t>(value >> 8 * (Size - 1 - i));
    }
};
using Be16 = BigEndian<uint16_t>;
using Be24 = BigEndian<uint32_t, 3>;
using Be32 = BigEndian<uint32_t>;

// A wire record is a struct of bytes, so its memory is what travels.
template <class T>
concept WireRecord = std::is_trivially_copyable_v<T> && alignof(T) == 1;

template <WireRecord T>
std::span<const uint8_t> WireBytes(const T& record) {
    return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

template <WireRecord T>
std::span<uint8_t> WritableWireBytes(T& record) {
    return {reinterpret_cast<uint8_t*>(&record), sizeof record};
}

enum class Command : uint8_t {
    Control = 0x80,
    Document = 0x90,
    WriteRegister = 0x91,
    ReadRegister = 0x92,
    SendData = 0x93,
    ReadData = 0x94,
    SwitchMode = 0xA1,
};

enum class HeaderType : uint8_t { Request = '(', Command = '*' };

struct DOV_CMD_HEADER {
    static constexpr uint32_t kMaxSize = 0xFFFFFF;

    HeaderType type{};
    uint8_t reserved1 = 0;
    Command cmd{};
    uint8_t reserved3 = 0;
    uint8_t arg = 0;
    uint8_t ext = 0;
    Be24 size{}; // of the payload that follows; in a request, the most that the reply may hold
    uint8_t reserved9 = 0;
};
static_assert(sizeof(DOV_CMD_HEADER) == 10);

// Arguments of Command::Control.
enum class Control : uint8_t {
    ResetBootState = 0x10,
    ResetDocuments = 0x11,
    ResetErrors = 0x20,
    ClearFontAck = 0x21,
    Reset48 = 0x30,
    ClearPath = 0x40,
    Reset65 = 0x41,
    Reset112 = 0x70,
    ResetSorter = 0x71,
};

// Arguments of Command::Document.
enum class DocumentAction : uint8_t {
    Feed = 0x10,    // for document 0
    Release = 0x10, // for a document that is held in the path
    Free = 0x20,
    FreeEarly = 0x21, // on the older generation, the release in work mode 3
    PrepareImages = 0x22,
};

// Arguments of Command::SwitchMode.
enum class ReaderMode : uint8_t {
    Service = 0x10, // the older text channel, or a firmware download
    Normal = 0x11,
    FinishDownload = 0x20,
};

enum class Register : uint8_t {
    Hardware = 0x10,
    Reader = 0x11,
    Document = 0x12,
    Sorter = 0x13,
    Strip = 0x30,
    // From firmware level 123, four views of the document block: one for each thing waited for.
    DocumentFeed = 0x40,
    DocumentImages = 0x41,
    DocumentRead = 0x42,
    DocumentCodeline = 0x43,
    Acknowledge = 0x50,
    ExtraConfig = 0x60,
    TableStatus = 0x70,
    DocumentInfo = 0x72,
    SerialPortV2 = 0x72,
    General = 0x80,
    Decode = 0x81,
    Printer = 0x82,
    Image = 0x83,
    Pocket = 0x84,
    Counters = 0x85,
    StopFlags = 0x86,
    DocumentPocket = 0x87,
    ScanUnit = 0x88,
    SerialPortV3 = 0x89,
    Feeder = 0x8A,
};

// Data pages and channels. A calibration table's id is a page too.
enum class Page : uint8_t {
    Codeline = 0x10,
    MicrSamples = 0x11,
    SerialNumber = 0x12, // read
    Printer1Text = 0x12, // sent, as are the next five
    Printer1Block = 0x13,
    Printer2Text = 0x14,
    Printer2Block = 0x15,
    Printer3Text = 0x16,
    Printer3Block = 0x17,
    Front = 0x20,
    Rear = 0x21,
    BuFront = 0x22,
    BuRear = 0x23,
    UvFront = 0x24,
    UvRear = 0x25,
    IrFront = 0x26,
    IrRear = 0x27,
    Strip = 0x30, // read: its image; sent: the text that the host found in it
    Window1 = 0x31,
    Window2 = 0x32,
    Badge = 0x40,
    Firmware = 0x50,
    TableLines = 0x70,
    SerialPort = 0x72,
    TextV2 = 0x80,
    Debug = 0xE0,
    TextV3 = 0xF0,
};

} // namespace dov::usb
