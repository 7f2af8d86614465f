#pragma once

#include <dov_img.h>

#include <cstdint>

namespace dov::img {

// Thrown anywhere in the library; the exported function returns its DI_ERR_* code.
struct Failure {
    int32_t code;
};

inline void Require(bool condition, int32_t code = DI_ERR_ARGUMENT) {
    if (!condition)
        throw Failure{code};
}

} // namespace dov::img
