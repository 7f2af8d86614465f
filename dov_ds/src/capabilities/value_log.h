// The log's lines for the values that a capability answers or stores.
#pragma once

#include <twain.h>

#include <cstddef>

#include "capabilities/value.h"

namespace dov::ds {

void WriteVal(TW_UINT16 itemType, const CVal& value);
void WriteVals(TW_UINT16 itemType, const CValVector& values);
void WriteList(TW_UINT16 itemType, const CValVector& values, size_t currentIndex);

} // namespace dov::ds
