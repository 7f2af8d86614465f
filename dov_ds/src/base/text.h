#pragma once

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace dov::ds {

// printf into a string.
template <class... Args>
std::string Format(const char* format, Args... args) {
    std::string text(static_cast<size_t>(std::max(std::snprintf(nullptr, 0, format, args...), 0)),
                     '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// For the names of files, which are ASCII where it matters.
inline std::string LowerCase(std::string text) {
    for (char& c : text)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// The text in a fixed-size field, which its writer may have left without a terminator.
inline std::string FieldText(std::span<const char> field) {
    return {field.begin(), std::ranges::find(field, '\0')};
}

// Fills a fixed-size field with as much of `text` as leaves room for the terminator.
inline void SetFieldText(std::span<char> field, std::string_view text) {
    std::ranges::fill(field, '\0');
    text.copy(field.data(), field.size() - 1);
}

} // namespace dov::ds
