/*
 * Searches name tables from the front, so the first entry with the value wins.
 */
#include "base/named.h"

#include <algorithm>

#include "base/text.h"

namespace dov::ds {

std::string_view NameOf(std::span<const Named> names, int64_t value) {
    const auto found = std::ranges::find(names, value, &Named::value);
    return found == names.end() ? std::string_view{} : found->name;
}

std::string NameOrHex(std::span<const Named> names, uint32_t value) {
    const std::string_view name = NameOf(names, value);
    // %#x writes 32769 as 0x8001, but zero as a plain 0.
    return name.empty() ? Format("%#x", value) : std::string(name);
}

} // namespace dov::ds
