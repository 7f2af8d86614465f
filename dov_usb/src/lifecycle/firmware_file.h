// Firmware files: Motorola S-record text, the target that they name and the image that they load.
// Nothing here talks to a reader, so any bytes may be given to it.
#pragma once

#include "base/status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dov::usb {

// Where an image goes: the reader itself in one of its layouts, or one of its modules.
enum class FileKind : uint8_t {
    Classic = 0,
    Module = 1, // the recognition module
    Compact = 2,
    Dual = 3,
    A4 = 4,
    Unified = 5,
    CompactHost = 6,
    Auxiliary = 7,
    A4Host = 8,
};

// Target codes that are not models.
inline constexpr uint32_t kTarget5200Compact = 5201;
inline constexpr uint32_t kTargetModule9300 = 9300;
inline constexpr uint32_t kTargetModule9302 = 9302;
inline constexpr uint32_t kTargetModule9303 = 9303;

struct FirmwareVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint32_t word() const { return uint32_t{major} << 16 | minor; }
};

// What a firmware file says about itself.
struct FirmwareFile {
    std::string text;       // the whole file
    uint32_t target = 0;    // a model code, one of the codes above, or 0 for none
    std::string targetName; // the model's name, or the format's for the other targets
    uint8_t readerKind = 0; // 0x80 to 0x88 for a format that names a model, else 0
    FirmwareVersion version;
    FileKind kind{};
};

// The image that a file loads: 4 MiB, 0xFF where no record wrote.
struct FirmwareImage {
    static constexpr uint32_t kSize = 4 << 20;
    std::vector<uint8_t> bytes;
    uint32_t start = 0; // the lowest address written
    uint32_t end = 0;   // the highest, inclusive
};

// Identifies the text of a file. `olderReader` reads the version from the older generation's
// fixed records too. Gives DOV_ERR_FW_MISMATCH for a target of no known kind.
PublicCode Fw_Identify(std::string text, bool olderReader, FirmwareFile& file);

// The file kind of a target, or none.
std::optional<FileKind> Fw_GetTargetCode(uint32_t target, uint8_t readerKind);

// Loads every data record. Fails on a record that is malformed, has a wrong checksum or does not
// fit the image, and on a file without any data record.
bool Fw_LoadImage(std::string_view text, FirmwareImage& image);

// Two hexadecimal digits of either case, the first the high nibble; none for anything else.
std::optional<uint8_t> Fw_ParseHexByte(std::string_view digits);

} // namespace dov::usb
