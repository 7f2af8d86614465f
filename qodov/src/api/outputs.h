// Copies into the caller's buffers.
#pragma once

#include "base/error.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace dov::qo {

inline void CopyText(std::string_view text, char* buffer, uint32_t size,
                     SourcePosition where = {}) {
    // The size must exceed the length, since the terminator takes a byte of its own: "abc" needs
    // 4, and a size of 0 fails even for an empty text.
    Require(size > text.size(), QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL, where);
    buffer[text.copy(buffer, text.size())] = '\0';
}

// `count` brings the array's capacity.
inline void CopyArray(std::span<const int32_t> values, int32_t* array, uint32_t& count,
                      SourcePosition where = {}) {
    Require(count >= values.size(), QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL, where);
    std::copy(values.begin(), values.end(), array);
    // `count` turns from capacity into the number copied; a failed check leaves it unchanged.
    count = static_cast<uint32_t>(values.size());
}

} // namespace dov::qo
