#pragma once

#include "base/error.h"
#include "base/names.h"

#include <span>
#include <string>

namespace dov::qo {

// The frame of one exported call: its lines in the log, and the barrier that no exception passes.
class CApi {
public:
    explicit CApi(const char* function) noexcept;

    template <typename Work>
    QODOV_ERROR Guard(const Work& work, SourcePosition where = {}) const noexcept {
        return Leave(Attempt(work, where));
    }

    // The argument lines.
    void TraceOpen(QODOV_MACHINE_INTERFACE link, const QODOV_OPEN_OPTS* options) const noexcept;
    void TraceInfo(QODOV_INFO id, int32_t value) const noexcept;
    void TraceInfo(QODOV_INFO id, const char* text) const noexcept;
    void TraceParam(QODOV_PARAMETER id, std::span<const int32_t> values) const noexcept;
    void TraceParam(QODOV_PARAMETER id, const char* text) const noexcept;
    void TraceCommand(QODOV_COMMAND command, int32_t argument) const noexcept;

private:
    template <typename Arguments>
    void Trace(const Arguments& arguments) const noexcept;
    QODOV_ERROR Leave(QODOV_ERROR result) const noexcept;

    const char* function_;
};

} // namespace dov::qo
