/*
 * Orders values for range checks, and through operator== also decides equality; both sides must
 * hold the same kind, or std::get throws.
 */
#include "capabilities/value.h"

namespace dov::ds {

int64_t CVal::rounded() const {
    return std::holds_alternative<TW_FIX32>(value_) ? Fix32ValToInt(fix32()) : integer();
}

bool CVal::NotAbove(const CVal& other) const {
    if (isFrame())
        return FrameContains(other.frame(), frame());
    if (std::holds_alternative<TW_FIX32>(value_))
        return Fix32Steps(fix32()) <= Fix32Steps(other.fix32());
    if (std::holds_alternative<std::string>(value_))
        return text() <= other.text();
    return integer() <= other.integer();
}

} // namespace dov::ds
