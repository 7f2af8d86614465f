#pragma once

#include <twain.h>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/fix32.h"

namespace dov::ds {

// One value of a capability. Whole numbers and booleans of every width are one kind; the
// capability's item type says how they travel. Asking for another kind than the value holds
// throws.
class CVal {
public:
    CVal(int64_t number = 0) : value_(number) {}
    CVal(TW_FIX32 number) : value_(number) {}
    CVal(const TW_FRAME& frame) : value_(frame) {}
    CVal(std::string text) : value_(std::move(text)) {}

    [[nodiscard]] int64_t integer() const { return std::get<int64_t>(value_); }
    [[nodiscard]] TW_FIX32 fix32() const { return std::get<TW_FIX32>(value_); }
    [[nodiscard]] const TW_FRAME& frame() const { return std::get<TW_FRAME>(value_); }
    [[nodiscard]] const std::string& text() const { return std::get<std::string>(value_); }

    [[nodiscard]] bool isFrame() const { return std::holds_alternative<TW_FRAME>(value_); }

    // An integer, or a fixed-point number rounded half away from zero.
    [[nodiscard]] int64_t rounded() const;

    // The order of ranges: numbers by size, texts byte by byte, frames by enclosure.
    [[nodiscard]] bool NotAbove(const CVal& other) const;

    bool operator==(const CVal& other) const { return NotAbove(other) && other.NotAbove(*this); }

private:
    std::variant<int64_t, TW_FIX32, TW_FRAME, std::string> value_;
};

using CValVector = std::vector<CVal>;

} // namespace dov::ds
