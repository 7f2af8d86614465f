#pragma once

#include <algorithm>
#include <span>
#include <string>

namespace dov::qo {

// The library's text files have this line end on every system.
inline constexpr const char* kLineEnd = "\r\n";

inline std::string PadRight(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// The text in a buffer that another program filled, and may have left unterminated.
inline std::string TextIn(std::span<const char> buffer) {
    return {buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0')};
}

} // namespace dov::qo
