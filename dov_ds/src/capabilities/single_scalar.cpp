/*
 * Keeps one current value in the unit of the present context, while the limits and the default
 * stay in the descriptor and are converted at each request. SetCurrent tests with Allows, where a
 * list takes precedence over the range; Reset takes the default untested.
 */
#include "capabilities/single_scalar.h"

#include "base/exceptions.h"

namespace dov::ds {

CCapSingleScalar::CCapSingleScalar(CDescCap described)
    : CCapScalar(std::move(described)), current_(descriptor().defaults.front()) {}

CVal CCapSingleScalar::GetDefault() const {
    return FromDescriptor(descriptor().defaults.front());
}

CCapSingleScalar::Range CCapSingleScalar::GetRange() const {
    return {FromDescriptor(descriptor().minimum), FromDescriptor(descriptor().maximum)};
}

bool CCapSingleScalar::Allows(const CVal& value) const {
    if (!descriptor().allowed.empty())
        return IsListed(value);
    const Range range = GetRange();
    return range.minimum.NotAbove(value) && value.NotAbove(range.maximum);
}

void CCapSingleScalar::SetCurrent(const CVal& value) {
    if (!Allows(value))
        throw CExceptionCaps(EXGEN_BADVALUE, Module::CapSingleScalar);
    current_ = value;
}

void CCapSingleScalar::SetUnitContext(Units units) {
    // Must precede the base call: InUnits is told only the target, so the old unit has to be still
    // in force.
    current_ = InUnits(current_, units);
    CCap::SetUnitContext(units);
}

void CCapSingleScalar::Pin(const CVal& value) {
    CDescCap& pinned = editDescriptor();
    // `value` is in the present unit, so the descriptor has to say so before Reset reads the new
    // default back.
    pinned.writtenIn = units();
    pinned.minimum = pinned.maximum = value;
    pinned.defaults = {value};
    Reset();
}

} // namespace dov::ds
