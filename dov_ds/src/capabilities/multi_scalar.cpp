/*
 * Implements a scalar whose value is picked from a list. entries_ holds the values on offer in the
 * descriptor's unit, with currentIndex_ and defaultIndex_ pointing into it, and they are converted
 * only when they go out or are compared. SetValues narrows the list to some of the allowed values,
 * Withdraw cuts the descriptor itself, and Reset returns to all that the descriptor then allows.
 */
#include "capabilities/multi_scalar.h"

#include <algorithm>
#include <cmath>

#include "base/exceptions.h"
#include "capabilities/value_log.h"

namespace dov::ds {
namespace {

std::optional<size_t> IndexOf(const CValVector& values, const CVal& value) {
    const auto found = std::find(values.begin(), values.end(), value);
    if (found == values.end())
        return std::nullopt;
    return found - values.begin();
}

// Of two entries equally near, the later one.
size_t NearestIndex(const CValVector& values, TW_FIX32 value) {
    const auto distance = [&](size_t i) {
        return std::abs(Fix32ToDouble(values[i].fix32()) - Fix32ToDouble(value));
    };
    // With 200, 300 and 400 on offer and 250 asked for, the distances are 50, 50 and 150, and <=
    // moves the choice on to 300.
    size_t nearest = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        if (distance(i) <= distance(nearest))
            nearest = i;
    }
    return nearest;
}

} // namespace

CCapMultiScalar::CCapMultiScalar(CDescCap described) : CCapScalar(std::move(described)) {
    Reset();
}

void CCapMultiScalar::Reset() {
    entries_ = descriptor().allowed;
    // A default that is not in the list falls back to the first entry.
    currentIndex_ = defaultIndex_ = IndexOf(entries_, descriptor().defaults.front()).value_or(0);
}

CValVector CCapMultiScalar::GetValues(Units units) const {
    return ConvertUnits(entries_, descriptor().unitKind, descriptor().writtenIn, units);
}

Container CCapMultiScalar::Get(Which which) const {
    // Applications written for TWAIN 1.x expect one value from a boolean.
    if (which != Which::All || descriptor().itemType == TWTY_BOOL)
        return GetOneValue(which);
    WriteList(descriptor().itemType, GetValues(), currentIndex_);
    return {.kind = TWON_ENUMERATION,
            .itemType = descriptor().itemType,
            .items = GetValues(),
            .currentIndex = static_cast<int32_t>(currentIndex_),
            .defaultIndex = static_cast<int32_t>(defaultIndex_)};
}

bool CCapMultiScalar::Accepts(TW_UINT16 containerKind) const {
    return containerKind == TWON_ONEVALUE ||
           (containerKind == TWON_ENUMERATION && descriptor().narrowable);
}

void CCapMultiScalar::Store(const Container& container) {
    if (container.kind == TWON_ONEVALUE)
        return StoreOneValue(container);
    SetValues(container.items, container.currentIndex);
    WriteList(descriptor().itemType, container.items, currentIndex_);
}

std::optional<size_t> CCapMultiScalar::Find(const CVal& value) const {
    const CValVector values = GetValues();
    const std::optional<size_t> exact = IndexOf(values, value);
    // An exact match goes first. The nearest entry is sought only if the descriptor adjusts, and
    // by TW_FIX32, so that flag suits capabilities of that type.
    return exact || !descriptor().adjusts ? exact : NearestIndex(values, value.fix32());
}

void CCapMultiScalar::SetCurrent(const CVal& value) {
    const std::optional<size_t> index = Find(value);
    if (!index)
        throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
    currentIndex_ = *index;
    // Compared in the present unit, as the caller gave it. If 250 was asked for and 300 stored,
    // adjusted() becomes true.
    if (GetCurrent() != value)
        MarkAdjusted();
}

void CCapMultiScalar::SetCurrentIndex(size_t index) {
    if (index >= entries_.size())
        throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
    currentIndex_ = index;
}

void CCapMultiScalar::SetValues(const CValVector& values, int32_t currentIndex) {
    // An index that TWAIN reads as unsigned: "don't care" is past the end of any list.
    const auto current = static_cast<size_t>(static_cast<uint32_t>(currentIndex));
    // Refuses an empty list as well, since index 0 is already past its end.
    if (current >= values.size())
        throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);

    // Matching is done in the present unit, but the descriptor's own entry at the same index is
    // what gets stored, so a converted value never enters entries_.
    const CValVector allowed = FromDescriptor(descriptor().allowed);
    CValVector entries;
    for (const CVal& value : values) {
        const std::optional<size_t> index = IndexOf(allowed, value);
        if (!index)
            throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
        entries.push_back(descriptor().allowed[*index]);
    }

    // Must be read before entries_ is replaced, because defaultIndex_ points into the old list.
    // All checks are done by now, so a refused list has changed nothing.
    const CVal oldDefault = GetDefault();
    entries_ = std::move(entries);
    currentIndex_ = current;
    // Searches the new entries_. If the old default is gone, an adjusting capability takes the
    // nearest entry and the others take the first.
    defaultIndex_ = Find(oldDefault).value_or(0);
}

// Both values are in the descriptor's unit, like entries_.
void CCapMultiScalar::Withdraw(const CVal& entry, const CVal& substitute) {
    // Copied before Reset moves the index back to the default. Reset also brings back entries that
    // SetValues had left out, except the one withdrawn.
    const CVal current = entries_[currentIndex_] == entry ? substitute : entries_[currentIndex_];
    CDescCap& narrowed = editDescriptor();
    std::erase(narrowed.allowed, entry);
    std::replace(narrowed.defaults.begin(), narrowed.defaults.end(), entry, substitute);
    Reset();
    // SetCurrent expects the present unit, hence the conversion. It raises if the substitute is
    // not on the list and the capability does not adjust.
    SetCurrent(FromDescriptor(current));
}

} // namespace dov::ds
