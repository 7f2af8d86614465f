/*
 * Turns a Container into the packed block of global memory that a TW_CAPABILITY carries, and back.
 * ItemSize and ItemsOffset describe the layout for both directions. WriteContainer sizes a new
 * block and fills it, while ReadContainer holds the item type and count against what is expected
 * and against the block's size before it copies items. Fields may lie at unaligned addresses, so
 * Load and Store go through memcpy instead of typed pointers.
 */
#include "capabilities/container.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/exceptions.h"
#include "base/global_block.h"
#include "base/text.h"
#include "platform/global_memory.h"

namespace dov::ds {
namespace {

// The step from one item to the next, for reading and writing alike. Types not named here, such as
// TWTY_FIX32, take four bytes.
size_t ItemSize(TW_UINT16 itemType) {
    switch (itemType) {
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: return sizeof(TW_UINT16);
    case TWTY_FRAME: return sizeof(TW_FRAME);
    case TWTY_STR255: return sizeof(TW_STR255);
    default: return sizeof(TW_UINT32);
    }
}

size_t ItemsOffset(TW_UINT16 kind) {
    switch (kind) {
    case TWON_ENUMERATION: return offsetof(TW_ENUMERATION, ItemList);
    case TWON_ARRAY: return offsetof(TW_ARRAY, ItemList);
    default: return offsetof(TW_ONEVALUE, Item);
    }
}

size_t BlockSize(const Container& container) {
    // Two TWTY_UINT16 items in an enumeration: 14 + 2 * 2 + 1 = 19 bytes. One such item as a
    // TW_ONEVALUE ends at 4 and is raised to the record's 6, while a frame needs 2 + 16 = 18.
    const size_t end =
        ItemsOffset(container.kind) + container.items.size() * ItemSize(container.itemType);
    // A list's record counts the one byte of its ItemList besides the items.
    return container.kind == TWON_ONEVALUE ? std::max(end, sizeof(TW_ONEVALUE)) : end + 1;
}

template <class T>
T Load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void Store(char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

CVal LoadString(const char* at) {
    const size_t length = strnlen(at, sizeof(TW_STR255));
    // No terminator within the field's 256 bytes, so the text is refused instead of cut.
    if (length == sizeof(TW_STR255))
        throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
    return std::string(at, length);
}

CVal LoadItem(const char* at, TW_UINT16 itemType) {
    switch (itemType) {
    case TWTY_INT16: return Load<TW_INT16>(at);
    case TWTY_UINT32: return Load<TW_UINT32>(at);
    case TWTY_FIX32: return Load<TW_FIX32>(at);
    case TWTY_FRAME: return Load<TW_FRAME>(at);
    case TWTY_STR255: return LoadString(at);
    default: return Load<TW_UINT16>(at);
    }
}

// The unsigned casts keep the bits of a negative number: -1 as a TWTY_INT16 is stored as 0xFFFF. A
// text too long for its field is cut to 255 characters.
void StoreItem(char* at, TW_UINT16 itemType, const CVal& item) {
    switch (itemType) {
    case TWTY_INT32:
    case TWTY_UINT32: return Store(at, static_cast<TW_UINT32>(item.integer()));
    case TWTY_FIX32: return Store(at, item.fix32());
    case TWTY_FRAME: return Store(at, item.frame());
    case TWTY_STR255: return SetFieldText({at, sizeof(TW_STR255)}, item.text());
    default: return Store(at, static_cast<TW_UINT16>(item.integer()));
    }
}

// All three records begin with ItemType, and both lists go on with NumItems.
constexpr size_t kCountOffset = offsetof(TW_ARRAY, NumItems);
// Lets one offset serve the count of both kinds of list, in writing and in reading.
static_assert(kCountOffset == offsetof(TW_ENUMERATION, NumItems));

} // namespace

void WriteContainer(const Container& container, TW_CAPABILITY& record) {
    GlobalBlock block(BlockSize(container), Module::Capability);
    char* const bytes = block.data();
    Store(bytes, container.itemType);
    if (container.kind != TWON_ONEVALUE)
        Store(bytes + kCountOffset, static_cast<TW_UINT32>(container.items.size()));
    if (container.kind == TWON_ENUMERATION) {
        Store(bytes + offsetof(TW_ENUMERATION, CurrentIndex), container.currentIndex);
        Store(bytes + offsetof(TW_ENUMERATION, DefaultIndex), container.defaultIndex);
    }
    char* at = bytes + ItemsOffset(container.kind);
    for (const CVal& item : container.items) {
        StoreItem(at, container.itemType, item);
        at += ItemSize(container.itemType);
    }
    // The record is filled last, so an exception while the items are stored leaves it as it was.
    record.ConType = container.kind;
    record.hContainer = block.HandOver();
}

Container ReadContainer(const TW_CAPABILITY& record, bool accepted, TW_UINT16 itemType) {
    const GlobalView view(record.hContainer);
    const char* const bytes = view.data();
    if (bytes == nullptr)
        throw CExceptionCaps(EXGEN_LOWMEMORY, Module::Capability);
    // The kind must be refused before ItemsOffset sees it, because that function treats an unknown
    // kind as a TW_ONEVALUE.
    if (!accepted || Load<TW_UINT16>(bytes) != itemType)
        throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);

    Container container{.kind = record.ConType, .itemType = itemType, .items = {}};
    // The item type and a list's count are the application's word, so what they make the source
    // read is held to the block: a frame or a string is longer than a TW_ONEVALUE's own Item.
    const bool oneValue = container.kind == TWON_ONEVALUE;
    const size_t itemsOffset = ItemsOffset(container.kind);
    const size_t blockSize = platform::GlobalBlockSize(record.hContainer);
    // Keeps the unsigned subtraction below from wrapping: a block of 8 bytes less an offset of 14
    // would seem to have huge room.
    if (blockSize < itemsOffset)
        throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
    // The application's DefaultIndex is not read, so defaultIndex stays 0.
    if (container.kind == TWON_ENUMERATION) {
        container.currentIndex = Load<int32_t>(bytes + offsetof(TW_ENUMERATION, CurrentIndex));
    }
    const TW_UINT32 count = oneValue ? 1 : Load<TW_UINT32>(bytes + kCountOffset);
    // Dividing the room avoids a product that could overflow with a huge count. An enumeration of
    // TWTY_UINT16 in a block of 40 bytes may hold (40 - 14) / 2 = 13 items. A count of 0 passes
    // and gives an empty list.
    if (count > (blockSize - itemsOffset) / ItemSize(itemType))
        throw CExceptionCaps(EXGEN_BADVALUE, Module::Capability);
    const char* const items = bytes + itemsOffset;
    for (size_t i = 0; i < count; ++i)
        container.items.push_back(LoadItem(items + i * ItemSize(itemType), itemType));
    return container;
}

} // namespace dov::ds
