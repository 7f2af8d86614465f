/*
 * Holds typed settings that check their own values, and the map that finds them by id. A factory
 * builds a parameter from names or a range, Only and Within return narrowed copies, and Add admits
 * it to the map after testing its default. Later changes go through SetValue, which checks the
 * kind first and the value second.
 */
#include "reader/param.h"

#include "base/error.h"

#include <algorithm>
#include <utility>

namespace dov::qo {

CParam::CParam(QODOV_PARAMETER id, NameTable names, ParamValue initial)
    : id_(id), names_(names), value_(std::move(initial)) {
    // Without names the list stays empty, and Allows then goes by range_ instead.
    for (const NamedValue& named : names)
        allowed_.push_back(named.value);
}

CParam CParam::Choice(QODOV_PARAMETER id, NameTable names, int32_t initial) {
    return {id, names, initial};
}

CParam CParam::Choices(QODOV_PARAMETER id, NameTable names, int32_t initial) {
    return {id, names, ValueSet{initial}};
}

CParam CParam::Switch(QODOV_PARAMETER id, bool available) {
    // Without `available` only 0 is left in the list, so switching on is refused like any other
    // wrong value.
    return Choice(id, kSwitchNames, 0).Within({0, available ? 1 : 0});
}

CParam CParam::Number(QODOV_PARAMETER id, Range range, int32_t initial) {
    CParam param(id, {}, initial);
    param.range_ = range;
    return param;
}

CParam CParam::Text(QODOV_PARAMETER id) {
    return {id, {}, std::string()};
}

// Replaces the list rather than intersecting it, and leaves the current value untested; Add
// catches a default that no longer fits.
CParam CParam::Only(ValueSet allowed) const {
    CParam param = *this;
    param.allowed_ = std::move(allowed);
    return param;
}

// Must leave at least one value, since an empty list marks a plain number or a text.
CParam CParam::Within(Range range) const {
    ValueSet allowed = allowed_;
    std::erase_if(allowed,
                  [range](int32_t value) { return value < range.min || value > range.max; });
    return Only(std::move(allowed));
}

const ValueSet& CParam::allowedValues() const {
    RequireKind(!allowed_.empty());
    return allowed_;
}

Range CParam::allowedRange() const {
    RequireKind(allowed_.empty() && std::holds_alternative<int32_t>(value_));
    return range_;
}

void CParam::SetValue(ParamValue value) {
    RequireKind(value.index() == value_.index());
    if (const auto* number = std::get_if<int32_t>(&value))
        Require(Allows(*number), QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE);
    // All elements are tested before value_ changes, so one bad element leaves the old set whole.
    // An empty set passes.
    if (const auto* set = std::get_if<ValueSet>(&value))
        for (const int32_t element : *set)
            Require(Allows(element), QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE);
    value_ = std::move(value);
}

void CParam::RequireKind(bool matches) {
    Require(matches, QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID);
}

bool CParam::Allows(int32_t value) const {
    if (allowed_.empty())
        return range_.min <= value && value <= range_.max;
    return std::find(allowed_.begin(), allowed_.end(), value) != allowed_.end();
}

void Parameters::Add(CParam param) {
    // Setting the default again puts it through the checks of SetValue. If an id is added twice,
    // emplace keeps the first parameter.
    param.SetValue(param.value());
    const QODOV_PARAMETER id = param.id();
    params_.emplace(id, std::move(param));
}

CParam& Parameters::operator[](QODOV_PARAMETER id) {
    return const_cast<CParam&>(std::as_const(*this)[id]);
}

const CParam& Parameters::operator[](QODOV_PARAMETER id) const {
    const auto found = params_.find(id);
    Require(found != params_.end(), QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID);
    return found->second;
}

} // namespace dov::qo
