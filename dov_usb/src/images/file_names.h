// The formats and the names of the files that the document flows write.
#pragma once

#include "images/kinds.h"

#include <string>
#include <string_view>

namespace dov::usb {

enum class SaveFormat : uint8_t { Raw = 1, Bmp = 2, Jpeg = 3, TiffG3 = 4, TiffG4 = 5 };

constexpr bool IsTiff(SaveFormat format) {
    return format == SaveFormat::TiffG3 || format == SaveFormat::TiffG4;
}

// None for a code that is no DOV_FMT_* value.
std::optional<SaveFormat> Dev_MapFileFormat(uint8_t code);

// The DOV_FMT_* value that makes DOV_ConvertImage write this format.
uint8_t FormatCodeOf(SaveFormat format);

const char* ExtensionOf(SaveFormat format);

inline constexpr size_t kMaxFileName = 511;

// `prefix` and the number in ten digits.
inline constexpr size_t kNumberDigits = 10;
std::string NumberedName(std::string_view prefix, uint32_t number);

enum class Naming : uint8_t {
    Complete, // the caller has named the file; an ultraviolet image beside it is marked "_uv"
    Suffixed, // the kind's suffix and the format's extension are appended
};

// DOV_ST_BAD_VALUE when the name would be longer than kMaxFileName.
DOV_STATUS Dev_BuildImageFileName(std::string_view prefix, ImageKind kind, SaveFormat format,
                                  Naming naming, std::string& name);

} // namespace dov::usb
