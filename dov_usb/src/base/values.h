#pragma once

#include <initializer_list>
#include <type_traits>

namespace dov::usb {

template <class T>
constexpr bool IsOneOf(T value, std::initializer_list<std::type_identity_t<T>> allowed) {
    for (const T candidate : allowed) {
        if (candidate == value)
            return true;
    }
    return false;
}

// The number behind an enumerator.
template <class Enum>
constexpr std::underlying_type_t<Enum> Raw(Enum value) {
    return static_cast<std::underlying_type_t<Enum>>(value);
}

// Fills an optional out argument.
template <class T>
void StoreIfWanted(T* out, std::type_identity_t<T> value) {
    if (out)
        *out = value;
}

} // namespace dov::usb
