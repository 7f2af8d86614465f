#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dov::ds {

// A constant with its name, as the log writes it and the settings file spells it.
struct Named {
    std::string_view name;
    int64_t value;
};

#define DOV_NAMED(constant) (::dov::ds::Named{#constant, constant})

// The name of `value`, or an empty text.
std::string_view NameOf(std::span<const Named> names, int64_t value);

std::string NameOrHex(std::span<const Named> names, uint32_t value);

} // namespace dov::ds
