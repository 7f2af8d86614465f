/*
 * Fills one CDescCap step by step. Bool, Choice, Single and Array start a row with its family and
 * item type, each further word sets a field and returns the same Row for chaining, and the
 * conversion to CDescCap copies the result out. A word used twice overwrites what it set before.
 */
#include "capabilities/table_row.h"

#include <utility>

namespace dov::ds {

using Family = CDescCap::Family;

Row::Row(Named capability, Family family, TW_UINT16 itemType) {
    descriptor_.id = static_cast<TW_UINT16>(capability.value);
    descriptor_.name = capability.name;
    descriptor_.family = family;
    descriptor_.itemType = itemType;
}

Row& Row::OneOf(const std::vector<Named>& values) {
    CValVector allowed;
    for (const Named& entry : values)
        allowed.emplace_back(entry.value);
    return Names(values).Allowed(std::move(allowed));
}

Row& Row::Allowed(CValVector values) {
    descriptor_.allowed = std::move(values);
    // A MultiScalar row takes its first entry as the default, so Default must come after OneOf or
    // Allowed, or it is overwritten. Such a row needs at least one value, since front() of an
    // empty vector is undefined. The other families keep the default they have.
    return descriptor_.family == Family::MultiScalar ? Default(descriptor_.allowed.front()) : *this;
}

Row& Row::Names(std::vector<Named> names) {
    descriptor_.valueNames = std::move(names);
    return *this;
}

Row& Row::Between(CVal minimum, CVal maximum) {
    descriptor_.minimum = std::move(minimum);
    descriptor_.maximum = std::move(maximum);
    return *this;
}

Row& Row::Default(CVal value) {
    return Defaults({std::move(value)});
}

Row& Row::Defaults(CValVector values) {
    descriptor_.defaults = std::move(values);
    return *this;
}

Row& Row::ReadOnly() {
    descriptor_.operations = kReadOnly;
    return *this;
}

Row& Row::Narrowable() {
    descriptor_.narrowable = true;
    return *this;
}

Row& Row::Adjusts() {
    descriptor_.adjusts = true;
    return *this;
}

Row& Row::Unregistered() {
    descriptor_.registered = false;
    return *this;
}

Row& Row::Is(UnitKind kind) {
    descriptor_.unitKind = kind;
    return *this;
}

Row& Row::Leads(std::vector<TW_UINT16> dependents) {
    descriptor_.dependents = std::move(dependents);
    return *this;
}

Row Bool(Named capability, bool start) {
    // A later Allowed({1}) leaves TRUE as the only value, while both names can still be read.
    return Choice(capability, TWTY_BOOL).OneOf({{"FALSE", 0}, {"TRUE", 1}}).Default(start ? 1 : 0);
}

Row Choice(Named capability, TW_UINT16 itemType) {
    return {capability, Family::MultiScalar, itemType};
}

Row Single(Named capability, TW_UINT16 itemType) {
    return {capability, Family::SingleScalar, itemType};
}

Row Array(Named capability, TW_UINT16 itemType) {
    return {capability, Family::SingleVector, itemType};
}

} // namespace dov::ds
