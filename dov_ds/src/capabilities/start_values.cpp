/*
 * Turns ini text into capability values, guided by the descriptor's item type and value names.
 * Lists and frames are first cut into words by Split, then each word is read as a fixed-point
 * number, a name or an integer. Each failed check goes through Require, so a bad word raises an
 * exception and no partial list is returned.
 */
#include "capabilities/start_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/exceptions.h"

namespace dov::ds {
namespace {

constexpr size_t kFrameEdges = 4;

// The default argument is evaluated at the call, so the exception carries the line of the check
// that failed and not a line of this function.
void Require(bool condition, int line = __builtin_LINE()) {
    if (!condition)
        throw CExceptionCaps(EXGEN_BADVALUE, {Module::Capability, line});
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> words;
    for (size_t at = text.find_first_not_of(separators); at != std::string_view::npos;) {
        // For the last word `end` is npos: substr then stops at the end of the text, and the next
        // search gives npos too, which ends the loop. Runs of separators yield no empty words.
        const size_t end = text.find_first_of(separators, at);
        words.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(separators, end);
    }
    return words;
}

// The number that `text` begins with, whatever the application's locale. As everywhere in ini
// files, what follows the number is ignored.
template <class Number, class... Base>
Number LeadingNumber(std::string_view text, Base... base) {
    // std::from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    Number number{};
    Require(std::from_chars(text.data(), text.data() + text.size(), number, base...).ec ==
            std::errc{});
    return number;
}

TW_FIX32 ParseFix32(std::string_view text) {
    const auto number = LeadingNumber<double>(text);
    // std::from_chars also reads "inf" and "nan", which have no fixed-point form.
    Require(std::isfinite(number));
    return DoubleToFix32(number);
}

// A number that fits the item's bits is taken as signed or unsigned, as the item is.
CVal ParseInteger(TW_UINT16 itemType, std::string_view text) {
    // std::from_chars does not skip a "0x" prefix even in base 16, so it is cut off here.
    const int64_t number = text.starts_with("0x") ? LeadingNumber<int64_t>(text.substr(2), 16)
                                                  : LeadingNumber<int64_t>(text);
    if (itemType == TWTY_UINT32) {
        Require(number >= INT32_MIN && number <= UINT32_MAX);
        return static_cast<TW_UINT32>(number);
    }
    // Both readings of 16 bits pass: 65535 becomes -1 for TWTY_INT16, and -1 becomes 65535 for the
    // unsigned types. 70000 is refused.
    Require(number >= INT16_MIN && number <= UINT16_MAX);
    if (itemType == TWTY_INT16)
        return static_cast<TW_INT16>(number);
    return static_cast<TW_UINT16>(number);
}

CVal ParseNameOrInteger(const CDescCap& descriptor, std::string_view text) {
    if (descriptor.valueNames.empty())
        return ParseInteger(descriptor.itemType, text);
    const auto found = std::ranges::find(descriptor.valueNames, text, &Named::name);
    // Where the descriptor has names, the text must match one exactly; a plain number is refused.
    Require(found != descriptor.valueNames.end());
    return found->value;
}

std::vector<std::string_view> FrameEdges(std::string_view text) {
    return Split(text, "{}, ");
}

TW_FRAME ParseFrame(std::span<const std::string_view> edges) {
    Require(edges.size() >= kFrameEdges);
    return {ParseFix32(edges[0]), ParseFix32(edges[1]), ParseFix32(edges[2]), ParseFix32(edges[3])};
}

} // namespace

CVal ParseStartValue(const CDescCap& descriptor, std::string_view text) {
    switch (descriptor.itemType) {
    case TWTY_FIX32: return ParseFix32(text);
    case TWTY_FRAME: return ParseFrame(FrameEdges(text));
    case TWTY_STR255: return std::string(text);
    default: return ParseNameOrInteger(descriptor, text);
    }
}

CValVector ParseStartValues(const CDescCap& descriptor, std::string_view text) {
    CValVector values;
    if (descriptor.itemType == TWTY_FRAME) {
        const std::vector<std::string_view> edges = FrameEdges(text);
        // Eight edges make two frames. With six, the second frame has only two edges left and
        // ParseFrame throws.
        for (size_t i = 0; i < edges.size(); i += kFrameEdges)
            values.emplace_back(ParseFrame(std::span(edges).subspan(i)));
    } else {
        for (const std::string_view word : Split(text, ", "))
            values.push_back(ParseNameOrInteger(descriptor, word));
    }
    return values;
}

} // namespace dov::ds
