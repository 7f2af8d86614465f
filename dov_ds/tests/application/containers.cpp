/*
 * Converts between CapValue, where each number is a double, and the packed bytes of TWAIN
 * containers. Pack and Unpack follow the same layout: the item type, a count unless there is one
 * value, two indices for an enumeration, then the items.
 */
#include "application/containers.h"

#include <cmath>
#include <cstring>
#include <ostream>

namespace dov::test {
namespace {

size_t NumberSize(TW_UINT16 type) {
    // Types not named here count as four bytes, which includes each edge of a frame.
    return type == TWTY_INT16 || type == TWTY_UINT16 || type == TWTY_BOOL ? 2 : 4;
}

bool IsFixedPoint(TW_UINT16 type) {
    return type == TWTY_FIX32 || type == TWTY_FRAME;
}

// Whole comes before Frac, so the halves of a 16.16 number change places.
uint32_t SwapHalves(uint32_t bits) {
    // 1.5 is 0x00018000 in 16.16 form and becomes 0x80000001, so that Whole, 1, lies first in
    // little-endian memory.
    return bits << 16 | bits >> 16;
}

void Append(std::string& bytes, uint32_t bits, size_t size) {
    bytes.append(reinterpret_cast<const char*>(&bits), size);
}

uint32_t Take(const char*& at, size_t size) {
    uint32_t bits = 0;
    std::memcpy(&bits, at, size);
    at += size;
    return bits;
}

double TakeNumber(const char*& at, TW_UINT16 type) {
    const uint32_t bits = Take(at, NumberSize(type));
    if (IsFixedPoint(type))
        return static_cast<int32_t>(SwapHalves(bits)) / 65536.0;
    // The cast restores the sign: 0xFFFF gives -1 as TWTY_INT16 but 65535 as TWTY_UINT16.
    return type == TWTY_INT16 ? static_cast<double>(static_cast<int16_t>(bits)) : bits;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const CapValue& value) {
    out << "container " << value.container << " of type " << value.type << " {" << value.text;
    out.precision(10);
    for (const double number : value.numbers)
        out << ' ' << number;
    return out << " } current " << value.currentIndex << " default " << value.defaultIndex;
}

platform::GlobalBlock Pack(const CapValue& value) {
    std::string bytes;
    Append(bytes, value.type, 2);
    // The count is of items, so the four edges of one frame count as 1.
    if (value.container != TWON_ONEVALUE)
        Append(bytes, value.numbers.size() / (value.type == TWTY_FRAME ? 4 : 1), 4);
    if (value.container == TWON_ENUMERATION) {
        Append(bytes, value.currentIndex, 4);
        Append(bytes, value.defaultIndex, 4);
    }
    for (const double number : value.numbers) {
        const bool fixed = IsFixedPoint(value.type);
        // A negative number wraps to 32 bits, and Append then keeps the low bytes: -1 is stored as
        // 0xFFFF in a 16-bit item.
        const auto bits = static_cast<uint32_t>(std::llround(fixed ? number * 65536 : number));
        Append(bytes, fixed ? SwapHalves(bits) : bits, NumberSize(value.type));
    }
    // Pads with zeros or cuts, so the string always takes 256 bytes.
    if (value.type == TWTY_STR255)
        bytes += (value.text + std::string(256, '\0')).substr(0, 256);

    // A single 16-bit value fills only four bytes, so the block is enlarged to hold a whole
    // TW_ONEVALUE.
    platform::GlobalBlock block(
        platform::AllocateGlobal(std::max(bytes.size(), sizeof(TW_ONEVALUE))));
    bytes.copy(static_cast<char*>(block.get()), bytes.size());
    return block;
}

CapValue Unpack(const TW_CAPABILITY& answer) {
    // Owns the container from here, so the early return for text frees it too.
    const platform::GlobalBlock block(answer.hContainer);
    const auto* at = static_cast<const char*>(block.get());
    CapValue value{answer.ConType, static_cast<TW_UINT16>(Take(at, 2))};
    if (value.type == TWTY_STR255)
        return Text(at);
    const uint32_t items = value.container == TWON_ONEVALUE ? 1 : Take(at, 4);
    if (value.container == TWON_ENUMERATION) {
        value.currentIndex = Take(at, 4);
        value.defaultIndex = Take(at, 4);
    }
    for (uint32_t i = 0; i < items * (value.type == TWTY_FRAME ? 4 : 1); ++i)
        value.numbers.push_back(TakeNumber(at, value.type));
    return value;
}

} // namespace dov::test
