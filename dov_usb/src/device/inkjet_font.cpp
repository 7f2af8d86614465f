#include "device/inkjet_font.h"

#include "base/read_file.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>

namespace dov::usb {
namespace {

// A record is a tag, a length byte and a value. The data record comes last and runs to the end.
enum class Tag : uint8_t { Format = 244, Name = 251, DataSize = 252, Data = 253 };
constexpr size_t kRecordHead = 2;
constexpr uint8_t kRunsToEnd = 255;

constexpr size_t kChunkSize = 4096;

struct ChunkHeader {
    uint8_t reserved0 = 0;
    uint8_t chunked = 1;
    uint8_t reserved2[2] = {};
    Be32 offset{};
    uint8_t reserved8[24] = {};
};
static_assert(sizeof(ChunkHeader) == 32);

size_t Find(std::string_view file, Tag tag) {
    return file.find(static_cast<char>(tag));
}

std::optional<std::string_view> ValueOf(std::string_view records, Tag tag) {
    const size_t at = Find(records, tag);
    if (at == std::string_view::npos || records.size() - at < kRecordHead)
        return std::nullopt;
    const size_t length = static_cast<uint8_t>(records[at + 1]);
    const std::string_view value = records.substr(at + kRecordHead, length);
    return value.size() == length ? std::optional(value) : std::nullopt;
}

std::optional<size_t> NumberOf(std::string_view records, Tag tag) {
    std::string_view text = ValueOf(records, tag).value_or("");
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    size_t number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

Page BlockPageOf(uint8_t printer) {
    if (printer == 1)
        return Page::Printer1Block;
    return printer == 2 ? Page::Printer2Block : Page::Printer3Block;
}

DOV_STATUS Dev_WaitInkjetAck(DOV_DEVICE& device) {
    return PollUntil({.every = 50ms, .limit = 5s, .onTimeout = DOV_ST_COMM}, [&]() -> PollResult {
        ReaderStatus status;
        DOV_TRY(Reg_Read(device, status));
        return DoneIf(status.fontAck != 0);
    });
}

DOV_STATUS Dev_SendFontChunk(DOV_DEVICE& device, uint8_t printer, std::string_view data,
                             size_t offset) {
    ChunkHeader header;
    header.offset.set(static_cast<uint32_t>(offset));
    std::string chunk(reinterpret_cast<const char*>(&header), sizeof header);
    chunk += data.substr(offset, kChunkSize);

    DOV_TRY(Usb_Control(device.link, Control::ClearFontAck));
    DOV_TRY(Usb_SendData(device.link, BlockPageOf(printer), printer, BytesOf(chunk)));
    return Dev_WaitInkjetAck(device);
}

DOV_STATUS Send(DOV_DEVICE& device, uint8_t printer, const InkjetFont& font) {
    const std::lock_guard lock(device.dialogueLock);
    if (!font.chunked)
        return Usb_SendData(device.link, BlockPageOf(printer), printer, BytesOf(font.data));
    for (size_t offset = 0; offset < font.data.size(); offset += kChunkSize)
        DOV_TRY(Dev_SendFontChunk(device, printer, font.data, offset));
    return DOV_ST_OK;
}

} // namespace

std::optional<InkjetFont> ParseInkjetFont(std::string_view file) {
    const size_t dataAt = Find(file, Tag::Data);
    if (dataAt == std::string_view::npos || file.size() - dataAt < kRecordHead ||
        static_cast<uint8_t>(file[dataAt + 1]) != kRunsToEnd)
        return std::nullopt;
    // The data may hold any byte, so the other tags are looked for in front of it only.
    const std::string_view records = file.substr(0, dataAt);
    const std::string_view data = file.substr(dataAt + kRecordHead);

    const auto name = ValueOf(records, Tag::Name);
    const bool hasFormat = Find(records, Tag::Format) != std::string_view::npos;
    const auto format = hasFormat ? NumberOf(records, Tag::Format) : 0;
    if (!name || !format || *format > 1 || NumberOf(records, Tag::DataSize) != data.size())
        return std::nullopt;
    return InkjetFont{.name = *name, .chunked = *format == 1, .data = data};
}

PublicCode Dev_SendInkjetFont(DOV_DEVICE& device, const char* file, uint8_t printer, char* name,
                              uint32_t* nameSize) {
    if (!name && (!nameSize || *nameSize != 0))
        return BadArgument(3);
    DOV_TRY(RequirePointers(4, nameSize));
    CopyText("", name, *nameSize);

    std::string content;
    DOV_TRY(ReadWholeFile(file, content));
    if (content.empty())
        return DOV_ST_FILE_OPEN;
    const std::optional<InkjetFont> font = ParseInkjetFont(content);
    if (!font)
        return DOV_ST_FONT_FORMAT;
    *nameSize = static_cast<uint32_t>(CopyText(font->name, name, *nameSize));
    return Send(device, printer, *font);
}

} // namespace dov::usb
