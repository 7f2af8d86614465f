#include "lifecycle/firmware_file.h"

#include "base/text.h"
#include "device/models.h"
#include "lifecycle/firmware_conventions.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace dov::usb {
namespace {

using namespace fw;

constexpr std::string_view kVersionLabel = "SYS_FW_VER:";
constexpr std::string_view kHardwareVersionLabel = "HW_VER:";
constexpr size_t kHardwareVersionAt = 19; // bytes into the data: 38 hex digits
constexpr size_t kRecordPrefix = 4;       // "S", the type and the count

// The older generation keeps its version in one of these records: two digits of the major number,
// then two of the minor one.
constexpr uint32_t kVersionRecordAddresses[] = {0x0001FFFC, 0x0006FFF8, 0x0001BFF8, 0x000FFFFC};
constexpr uint8_t kVersionRecordCount = 9;

struct ModelFormat {
    std::string_view tag;
    std::initializer_list<Model> models;
    uint8_t readerKind;
    uint32_t compactTarget5200 = 0; // what a 5200 becomes under this format; 0 for itself
};

using enum Model;
const ModelFormat kModelFormats[] = {
    {kFormatClassic, {DOV6205, DOV6205AF, DOV7200, DOV7205, DOV7210, DOV6210}, 0x80},
    {kFormatClassic, {DOV5200}, 0x81},
    {kFormatCompactA, {DOV5200, DOV5205, DOV5205AF}, 0x82, kTarget5200Compact},
    {kFormatCompactB, {DOV5200, DOV5205, DOV5205AF}, 0x83, kTarget5200Compact},
    {kFormatDual, {DOV6205AF, DOV6210}, 0x84},
    {kFormatA4, {DOV9200}, 0x85},
    {kFormatUnified,
     {DOV6205AF, DOV6210, DOV7205, DOV7210, DOV9200, DOV8200, DOV7206, DOV7211, DOV8205, DOV8210},
     0x86},
    {kFormatA4Host, {DOV8210}, 0x88},
    {kFormatCompactC, {DOV5205, DOV5205AF, DOV1350}, 0x87},
};

constexpr std::pair<std::string_view, uint32_t> kTargetFormats[] = {
    {kFormatAuxiliary, kAuxiliaryTarget},   {kFormatModule9302, kTargetModule9302},
    {kFormatModule9300, kTargetModule9300}, {kFormatModule9300Old, kTargetModule9300},
    {kFormatModule9303, kTargetModule9303},
};

struct Record {
    char type = 0;
    uint32_t address = 0;
    std::vector<uint8_t> data;
    bool checksumRight = false;
};

size_t AddressSize(char type) {
    switch (type) {
    case '0':
    case '1':
    case '5':
    case '9': return 2;
    case '2':
    case '6':
    case '8': return 3;
    case '3':
    case '7': return 4;
    default: return 0;
    }
}

// A record whose digits are all there and of its type's shape; the checksum is only looked at.
std::optional<Record> ParseRecord(std::string_view line) {
    if (line.size() < kRecordPrefix || line[0] != 'S')
        return std::nullopt;
    Record record{.type = line[1]};
    const size_t addressSize = AddressSize(record.type);
    const auto count = Fw_ParseHexByte(line.substr(2, 2));
    if (addressSize == 0 || !count || *count < addressSize + 1 ||
        line.size() < kRecordPrefix + 2 * size_t{*count})
        return std::nullopt;

    std::vector<uint8_t> bytes;
    bytes.reserve(*count);
    unsigned sum = *count;
    for (size_t i = 0; i < *count; ++i) {
        const auto byte = Fw_ParseHexByte(line.substr(kRecordPrefix + 2 * i, 2));
        if (!byte)
            return std::nullopt;
        bytes.push_back(*byte);
        if (i + 1 < *count)
            sum += *byte;
    }
    for (size_t i = 0; i < addressSize; ++i)
        record.address = record.address << 8 | bytes[i];
    record.data.assign(bytes.begin() + static_cast<ptrdiff_t>(addressSize), bytes.end() - 1);
    record.checksumRight = static_cast<uint8_t>(~sum) == bytes.back();
    return record;
}

template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        visit(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::string_view TextOfData(const std::vector<uint8_t>& data, size_t from = 0) {
    if (from >= data.size())
        return {};
    const auto* first = reinterpret_cast<const char*>(data.data()) + from;
    const auto* last =
        std::find(first, reinterpret_cast<const char*>(data.data()) + data.size(), '\0');
    return {first, static_cast<size_t>(last - first)};
}

// Two decimal digits; none when either is something else.
std::optional<uint16_t> TwoDigits(std::string_view text) {
    if (text.size() < 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])))
        return std::nullopt;
    return static_cast<uint16_t>((text[0] - '0') * 10 + (text[1] - '0'));
}

void TakeVersion(std::string_view major, std::string_view minor, FirmwareFile& file) {
    const auto high = TwoDigits(major);
    const auto low = TwoDigits(minor);
    if (high && low)
        file.version = {*high, *low};
}

void TakeFormat(const std::vector<uint8_t>& data, FirmwareFile& file) {
    const std::string_view text = TextOfData(data);
    for (const auto& [tag, target] : kTargetFormats) {
        if (text.starts_with(tag)) {
            file.target = target;
            file.targetName = tag;
            file.readerKind = 0;
            return;
        }
    }
    std::string_view name = TextOfData(data, kModelNameOffset / 2);
    while (name.ends_with(' '))
        name.remove_suffix(1);
    const Model model = ModelNamed(name);
    bool namesFormat = false;
    for (const ModelFormat& format : kModelFormats) {
        if (!text.starts_with(format.tag))
            continue;
        namesFormat = true;
        if (model == Model::Unknown ||
            std::ranges::find(format.models, model) == format.models.end())
            continue;
        const bool compact = model == DOV5200 && format.compactTarget5200 != 0;
        file.target = compact ? format.compactTarget5200 : static_cast<uint32_t>(model);
        file.targetName = name;
        file.readerKind = format.readerKind;
        return;
    }
    if (namesFormat) { // for a model that the format does not serve
        file.target = 0;
        file.targetName.clear();
        file.readerKind = 0;
    }
}

void IdentifyLine(std::string_view line, bool olderReader, FirmwareFile& file) {
    if (file.target == 0 && line.starts_with(kModule9300FirstRecord)) {
        file.target = kTargetModule9300;
        file.targetName = kFormatModule9300;
    }
    const auto record = ParseRecord(line);
    if (!record)
        return;
    if (record->type == '0') {
        const std::string_view text = TextOfData(record->data);
        if (text.starts_with(kVersionLabel)) {
            const std::string_view digits = text.substr(kVersionLabel.size());
            TakeVersion(digits.substr(0, 2), digits.substr(std::min<size_t>(2, digits.size())),
                        file);
        } else if (text.starts_with(kHardwareVersionLabel) &&
                   record->data.size() >= kHardwareVersionAt + 4) {
            const std::string_view digits(
                reinterpret_cast<const char*>(record->data.data()) + kHardwareVersionAt, 4);
            TakeVersion(digits.substr(0, 2), digits.substr(2), file);
        } else {
            TakeFormat(record->data, file);
        }
        return;
    }
    if (olderReader && record->type == '3' && record->data.size() + 5 == kVersionRecordCount &&
        std::ranges::find(kVersionRecordAddresses, record->address) !=
            std::end(kVersionRecordAddresses)) {
        const std::string_view digits(reinterpret_cast<const char*>(record->data.data()), 4);
        TakeVersion(digits.substr(0, 2), digits.substr(2), file);
    }
}

} // namespace

std::optional<uint8_t> Fw_ParseHexByte(std::string_view digits) {
    if (digits.size() < 2)
        return std::nullopt;
    const std::optional<uint32_t> value = Dev_ParseHex(digits.substr(0, 2));
    return value ? std::optional(static_cast<uint8_t>(*value)) : std::nullopt;
}

std::optional<FileKind> Fw_GetTargetCode(uint32_t target, uint8_t readerKind) {
    using enum FileKind;
    const bool unified = readerKind == 0x86;
    switch (target) {
    case 5200:
    case 6205:
    case 7200: return Classic;
    case kTarget5200Compact: return Compact;
    case 5205:
    case 5700:
    case 1350: return readerKind == 0x87 ? CompactHost : Compact;
    case 6210:
    case 6700:
    case 7205:
    case 7206:
    case 7210:
    case 7211: return unified ? Unified : readerKind == 0x84 ? Dual : Classic;
    case 8200:
    case 8205:
    case 8210: return unified ? Unified : A4Host;
    case 9200: return unified ? Unified : A4;
    case kTargetModule9300:
    case kTargetModule9302:
    case kTargetModule9303: return Module;
    case kAuxiliaryTarget: return Auxiliary;
    default: return std::nullopt;
    }
}

PublicCode Fw_Identify(std::string text, bool olderReader, FirmwareFile& file) {
    file = FirmwareFile{.text = std::move(text)};
    ForEachLine(file.text, [&](std::string_view line) { IdentifyLine(line, olderReader, file); });
    const auto kind = Fw_GetTargetCode(file.target, file.readerKind);
    if (!kind)
        return DOV_ERR_FW_MISMATCH;
    file.kind = *kind;
    return DOV_ERR_OK;
}

bool Fw_LoadImage(std::string_view text, FirmwareImage& image) {
    image.bytes.assign(FirmwareImage::kSize, 0xFF);
    bool loaded = false;
    bool sound = true;
    uint64_t lowest = FirmwareImage::kSize;
    uint64_t highest = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (!sound || !line.starts_with('S') || line.size() < 2 ||
            (line[1] != '1' && line[1] != '2' && line[1] != '3'))
            return;
        const auto record = ParseRecord(line);
        // Widened, so that no address and length can wrap round into the image.
        const uint64_t end = record ? uint64_t{record->address} + record->data.size() : 0;
        if (!record || !record->checksumRight || end > FirmwareImage::kSize) {
            sound = false;
            return;
        }
        if (record->data.empty())
            return;
        std::ranges::copy(record->data, image.bytes.begin() + record->address);
        lowest = std::min<uint64_t>(lowest, record->address);
        highest = std::max(highest, end - 1);
        loaded = true;
    });
    if (!sound || !loaded)
        return false;
    image.start = static_cast<uint32_t>(lowest);
    image.end = static_cast<uint32_t>(highest);
    return true;
}

} // namespace dov::usb
