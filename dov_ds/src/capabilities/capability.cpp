/*
 * Holds the steps that the capability families share: the check of a message against the
 * descriptor's operations, the way from the application's container to the family's Store, and the
 * one-value path of scalars.
 */
#include "capabilities/capability.h"

#include <algorithm>

#include "base/exceptions.h"
#include "capabilities/start_values.h"
#include "capabilities/value_log.h"

namespace dov::ds {
namespace {

TW_UINT32 OperationOf(TW_UINT16 message) {
    switch (message) {
    case MSG_GET: return TWQC_GET;
    case MSG_GETCURRENT: return TWQC_GETCURRENT;
    case MSG_GETDEFAULT: return TWQC_GETDEFAULT;
    case MSG_SET: return TWQC_SET;
    case MSG_RESET: return TWQC_RESET;
    default: throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
    }
}

} // namespace

void CCap::CheckOperation(TW_UINT16 message) const {
    if ((descriptor_.operations & OperationOf(message)) == 0)
        throw CExceptionCaps(EXCAP_CAPBADOPERATION, Module::Capability);
}

void CCap::Set(const TW_CAPABILITY& record) {
    // Cleared first, so that a Set that is refused does not keep the mark of an earlier one.
    adjusted_ = false;
    Store(ReadContainer(record, Accepts(record.ConType), descriptor_.itemType));
}

// `value` is in the present unit, so each entry is converted before the comparison.
bool CCap::IsListed(const CVal& value) const {
    return std::ranges::any_of(descriptor_.allowed,
                               [&](const CVal& entry) { return FromDescriptor(entry) == value; });
}

void CCapScalar::LoadFromIni(std::string_view text) {
    const CVal value = ParseStartValue(descriptor(), text);
    if (value != GetCurrent())
        SetCurrent(value);
}

Container CCapScalar::GetOneValue(Which which) const {
    const CVal value = which == Which::Default ? GetDefault() : GetCurrent();
    WriteVal(descriptor().itemType, value);
    return {.kind = TWON_ONEVALUE, .itemType = descriptor().itemType, .items = {value}};
}

void CCapScalar::StoreOneValue(const Container& container) {
    SetCurrent(container.items.front());
    // Reads the value back, since SetCurrent may have stored the nearest entry instead of the one
    // asked for.
    WriteVal(descriptor().itemType, GetCurrent());
}

} // namespace dov::ds
