#include "images/file_names.h"

#include "base/text.h"
#include "base/values.h"
#include "platform/paths.h"

#include <cinttypes>

namespace dov::usb {
namespace {

struct FormatTraits {
    uint8_t firstCode;
    uint8_t lastCode;
    const char* extension;
};

// In the order of SaveFormat.
constexpr FormatTraits kFormats[] = {
    {DOV_FMT_RAW, DOV_FMT_RAW + 1, ".img"},     {DOV_FMT_BMP, DOV_FMT_BMP + 1, ".bmp"},
    {DOV_FMT_JPEG, DOV_FMT_JPEG + 1, ".jpg"},   {DOV_FMT_TIFF, DOV_FMT_TIFF, ".tif"},
    {DOV_FMT_TIFF_G4, DOV_FMT_TIFF_G4, ".tif"},
};

const FormatTraits& TraitsOf(SaveFormat format) {
    return kFormats[Raw(format) - Raw(SaveFormat::Raw)];
}

// Where the extension begins, or the end. A dot in a folder's name begins none.
size_t ExtensionStart(std::string_view name) {
    constexpr char kDotOrSeparator[] = {'.', '/', platform::kSeparator, '\0'};
    const size_t last = name.find_last_of(kDotOrSeparator);
    return last != std::string_view::npos && name[last] == '.' ? last : name.size();
}

} // namespace

std::optional<SaveFormat> Dev_MapFileFormat(uint8_t code) {
    for (uint8_t format = Raw(SaveFormat::Raw); format <= Raw(SaveFormat::TiffG4); ++format) {
        if (code <= TraitsOf(SaveFormat{format}).lastCode)
            return SaveFormat{format};
    }
    return std::nullopt;
}

uint8_t FormatCodeOf(SaveFormat format) {
    return TraitsOf(format).firstCode;
}

const char* ExtensionOf(SaveFormat format) {
    return TraitsOf(format).extension;
}

std::string NumberedName(std::string_view prefix, uint32_t number) {
    return std::string(prefix) + Format("%010" PRIu32, number);
}

DOV_STATUS Dev_BuildImageFileName(std::string_view prefix, ImageKind kind, SaveFormat format,
                                  Naming naming, std::string& name) {
    name = prefix;
    if (naming == Naming::Suffixed)
        name.append(TraitsOf(kind).suffix).append(ExtensionOf(format));
    else if (IsUltraviolet(kind) || IsCompanion(kind))
        name.insert(ExtensionStart(name), "_uv");
    return name.size() <= kMaxFileName ? DOV_ST_OK : DOV_ST_BAD_VALUE;
}

} // namespace dov::usb
