// TWAIN's containers as an application builds and reads them, sharing no code with the source.
#pragma once

#include <twain_dov.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/global_memory.h"

namespace dov::test {

struct CapValue {
    TW_UINT16 container = TWON_ONEVALUE;
    TW_UINT16 type = TWTY_UINT16;
    std::vector<double> numbers; // Four to a frame.
    TW_UINT32 currentIndex = 0;
    TW_UINT32 defaultIndex = 0;
    std::string text; // Of a TWTY_STR255; 256 characters leave no room for a terminator.

    bool operator==(const CapValue&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CapValue& value);

inline CapValue One(TW_UINT16 type, double number) {
    return {TWON_ONEVALUE, type, {number}};
}
inline CapValue Text(std::string text) {
    return {.type = TWTY_STR255, .text = std::move(text)};
}
inline CapValue Frame(std::vector<double> edges) {
    return {TWON_ONEVALUE, TWTY_FRAME, std::move(edges)};
}
inline CapValue Array(TW_UINT16 type, std::vector<double> numbers) {
    return {TWON_ARRAY, type, std::move(numbers)};
}
inline CapValue List(TW_UINT16 type, std::vector<double> numbers, TW_UINT32 current,
                     TW_UINT32 byDefault = 0) {
    return {TWON_ENUMERATION, type, std::move(numbers), current, byDefault};
}

inline double ToDouble(TW_FIX32 value) {
    return value.Whole + value.Frac / 65536.0;
}

platform::GlobalBlock Pack(const CapValue& value);

// Frees the container.
CapValue Unpack(const TW_CAPABILITY& answer);

} // namespace dov::test
