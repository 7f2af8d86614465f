// The words in which the table of capabilities is written.
#pragma once

#include <twain.h>

#include <vector>

#include "capabilities/descriptor.h"

namespace dov::ds {

class Row {
public:
    Row(Named capability, CDescCap::Family family, TW_UINT16 itemType);

    // The names that the settings file knows, which are also the allowed values.
    Row& OneOf(const std::vector<Named>& values);
    // The allowed values, where they have no names or are not those that have.
    Row& Allowed(CValVector values);
    // The names that the settings file knows, where they restrict nothing.
    Row& Names(std::vector<Named> names);
    Row& Between(CVal minimum, CVal maximum);
    Row& Default(CVal value);
    Row& Defaults(CValVector values);
    // A range of one value.
    Row& Always(const CVal& value) { return Between(value, value).Default(value); }

    Row& ReadOnly();
    Row& Narrowable();
    Row& Adjusts();
    Row& Unregistered();
    Row& Is(UnitKind kind);
    Row& Leads(std::vector<TW_UINT16> dependents);

    operator CDescCap() const { return descriptor_; }

private:
    CDescCap descriptor_;
};

// A TW_BOOL that may be FALSE or TRUE.
Row Bool(Named capability, bool start);
// A TW_ENUMERATION, whose default is its first entry unless the row names another.
Row Choice(Named capability, TW_UINT16 itemType = TWTY_UINT16);
// A TW_ONEVALUE.
Row Single(Named capability, TW_UINT16 itemType);
// A TW_ARRAY, empty by default.
Row Array(Named capability, TW_UINT16 itemType);

} // namespace dov::ds
