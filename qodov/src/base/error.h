#pragma once

#include "base/log.h"
#include "qodov.h"

namespace dov::qo {

// Every failure travels as one of these. Making it writes its log line, so a failure is logged
// once, with the place that found it, however many layers it then passes.
class CExceptionGeneric {
public:
    explicit CExceptionGeneric(QODOV_ERROR code, SourcePosition where = {}) noexcept;

    [[nodiscard]] QODOV_ERROR code() const { return code_; }

private:
    QODOV_ERROR code_;
};

// A failure of a call to the device library.
class CExceptionDov : public CExceptionGeneric {
public:
    explicit CExceptionDov(QODOV_ERROR code, SourcePosition where = {}) noexcept
        : CExceptionGeneric(code, where) {}
};

inline void Require(bool condition, QODOV_ERROR code, SourcePosition where = {}) {
    if (!condition)
        throw CExceptionGeneric(code, where);
}

// `status` is the result of a DOV_* function.
inline void CheckDevice(int32_t status, QODOV_ERROR code, SourcePosition where = {}) {
    if (status != 0)
        throw CExceptionDov(code, where);
}

// The code of the exception being handled, whatever its type. Only for use inside a catch block.
QODOV_ERROR CaughtError(SourcePosition where = {}) noexcept;

// Runs `work` and gives its failure as a code.
template <typename Work>
QODOV_ERROR Attempt(Work&& work, SourcePosition where = {}) noexcept {
    try {
        work();
        return QD_ERR__OK;
    } catch (...) {
        return CaughtError(where);
    }
}

const char* GetErrorText(QODOV_ERROR code) noexcept;

} // namespace dov::qo
