/*
 * Answers with, checks and stores a list of values. A container comes in through Store and ini
 * text through LoadFromIni; both end in SetCurrent, which tests the entries against the
 * descriptor. The constructor and Reset take the descriptor's defaults untested.
 */
#include "capabilities/single_vector.h"

#include <algorithm>

#include "base/exceptions.h"
#include "capabilities/start_values.h"
#include "capabilities/value_log.h"

namespace dov::ds {

CCapSingleVector::CCapSingleVector(CDescCap described)
    : CCap(std::move(described)), current_(descriptor().defaults) {}

Container CCapSingleVector::Get(Which which) const {
    Container answer{.kind = TWON_ARRAY, .itemType = descriptor().itemType, .items = current_};
    // TWAIN has MSG_GET of CAP_EXTENDEDCAPS tell what the application may ask for.
    if (which == Which::All && descriptor().id == CAP_EXTENDEDCAPS)
        answer.items = descriptor().allowed;
    // The default travels as a TW_ONEVALUE, so it needs exactly one entry: an empty default list,
    // or a longer one, throws below.
    if (which == Which::Default) {
        answer.kind = TWON_ONEVALUE;
        answer.items = FromDescriptor(descriptor().defaults);
    }
    WriteVals(answer.itemType, answer.items);
    if (answer.kind == TWON_ONEVALUE && answer.items.size() != 1)
        throw CExceptionCaps(EXCAP_BADOPERATION, Module::Capability);
    return answer;
}

bool CCapSingleVector::Contains(const CVal& value) const {
    return std::find(current_.begin(), current_.end(), value) != current_.end();
}

bool CCapSingleVector::Accepts(TW_UINT16 containerKind) const {
    return containerKind == TWON_ARRAY || containerKind == TWON_ONEVALUE;
}

void CCapSingleVector::Store(const Container& container) {
    SetCurrent(container.items);
    // Passes current_ rather than the container's items, because SetCurrent may have dropped some
    // of them.
    WriteVals(descriptor().itemType, current_);
}

void CCapSingleVector::SetCurrent(CValVector values) {
    const auto refused = [&](const CVal& value) {
        return !descriptor().allowed.empty() && !IsListed(value);
    };
    // An empty allowed list refuses nothing. Where the descriptor adjusts, one known and one
    // unknown entry leave the known one, and a list of unknown entries becomes empty. Otherwise
    // the throw comes before current_ is touched, so the old list stays.
    if (std::erase_if(values, refused) != 0) {
        if (!descriptor().adjusts)
            throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
        MarkAdjusted();
    }
    current_ = std::move(values);
}

void CCapSingleVector::SetUnitContext(Units units) {
    current_ = InUnits(current_, units);
    CCap::SetUnitContext(units);
}

void CCapSingleVector::LoadFromIni(std::string_view text) {
    SetCurrent(ParseStartValues(descriptor(), text));
}

} // namespace dov::ds
