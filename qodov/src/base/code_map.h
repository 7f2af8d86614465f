#pragma once

#include "base/error.h"

#include <cstdint>
#include <span>

namespace dov::qo {

// One value as this interface knows it, and as the reader or dov_img does.
struct CodePair {
    int32_t api;
    uint32_t device;
};

// Both lookups take the first match. A value without a counterpart is a bug on one of the two
// sides.
using CodeMap = std::span<const CodePair>;

inline uint32_t ToDevice(CodeMap map, int32_t api, SourcePosition where = {}) {
    for (const CodePair& pair : map)
        if (pair.api == api)
            return pair.device;
    throw CExceptionGeneric(QD_ERR__SW_BUG__INVALID_VALUE, where);
}

inline int32_t FromDevice(CodeMap map, uint32_t device, SourcePosition where = {}) {
    for (const CodePair& pair : map)
        if (pair.device == device)
            return pair.api;
    throw CExceptionGeneric(QD_ERR__SW_BUG__INVALID_VALUE, where);
}

inline uint32_t ToDeviceMask(CodeMap map, std::span<const int32_t> values,
                             SourcePosition where = {}) {
    uint32_t mask = 0;
    for (const int32_t value : values)
        mask |= ToDevice(map, value, where);
    return mask;
}

} // namespace dov::qo
