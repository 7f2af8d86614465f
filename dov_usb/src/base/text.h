#pragma once

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dov::usb {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatList(const char* format, va_list arguments);

// Copies as much as fits a buffer of `size` bytes with a terminator; returns the length copied.
size_t CopyText(std::string_view text, char* buffer, size_t size);

// The bytes up to the first zero, or all of them.
std::string_view TextOf(std::span<const uint8_t> bytes);
std::span<const uint8_t> BytesOf(std::string_view text);

enum class EmptyFields { Skip, Keep };
std::vector<std::string_view> Split(std::string_view text, char separator,
                                    EmptyFields empty = EmptyFields::Skip);

// The value of up to eight hexadecimal digits of either case; none when the text is anything else.
std::optional<uint32_t> Dev_ParseHex(std::string_view digits);

} // namespace dov::usb
