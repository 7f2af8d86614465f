// TWAIN's containers, to and from global memory.
#pragma once

#include <twain.h>

#include <cstdint>

#include "capabilities/value.h"

namespace dov::ds {

struct Container {
    TW_UINT16 kind = TWON_ONEVALUE; // Or TWON_ENUMERATION, or TWON_ARRAY.
    TW_UINT16 itemType = TWTY_INT32;
    CValVector items;
    int32_t currentIndex = 0; // Of an enumeration.
    int32_t defaultIndex = 0; // Of an enumeration.
};

// Fills ConType and hContainer. The new block belongs to the application.
void WriteContainer(const Container& container, TW_CAPABILITY& record);

// Reads the application's container, which stays the application's. `accepted` tells whether the
// capability takes this kind of container; if not, or if its items are of another type than
// `itemType`, or if they run past the end of the block, EXGEN_BADVALUE.
Container ReadContainer(const TW_CAPABILITY& record, bool accepted, TW_UINT16 itemType);

} // namespace dov::ds
