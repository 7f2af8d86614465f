#pragma once

#include <cstdint>

namespace dov::glib {

// Carries a public result code from where the trouble is found to the exported function.
struct Failure {
    int32_t code;
};

inline void Require(bool condition, int32_t code) {
    if (!condition)
        throw Failure{code};
}

} // namespace dov::glib
