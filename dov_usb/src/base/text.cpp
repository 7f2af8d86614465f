/*
 * Builds, copies, cuts and parses text. The views that TextOf, BytesOf and Split hand out point
 * into the caller's memory, which must outlive them; Format, FormatList and CopyText make copies
 * instead.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace dov::usb {

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatList(const char* format, va_list arguments) {
    va_list again;
    // The measuring pass uses up the list that it is given, so it runs on a copy and leaves the
    // original for the writing pass.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

size_t CopyText(std::string_view text, char* buffer, size_t size) {
    if (size == 0)
        return 0;
    const size_t length = text.copy(buffer, size - 1);
    buffer[length] = '\0';
    return length;
}

std::string_view TextOf(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.substr(0, text.find('\0'));
}

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<std::string_view> Split(std::string_view text, char separator, EmptyFields empty) {
    std::vector<std::string_view> fields;
    // Runs once more when start equals the size, so with Keep "a," gives "a" and an empty field,
    // and empty text gives one empty field.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start || empty == EmptyFields::Keep)
            fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::optional<uint32_t> Dev_ParseHex(std::string_view digits) {
    const char* const end = digits.data() + digits.size();
    uint32_t value = 0;
    const std::from_chars_result parsed = std::from_chars(digits.data(), end, value, 16);
    // In "1G" the parse stops at the G, short of the end, and gives none.
    if (parsed.ec != std::errc() || parsed.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace dov::usb
