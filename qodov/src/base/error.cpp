/*
 * Logs failures and translates them into QODOV_ERROR codes. Constructing a CExceptionGeneric
 * writes the log line with the text from GetErrorText; CaughtError takes the code from such an
 * exception, and makes a new one for a foreign type so that it is logged too.
 */
#include "base/error.h"

#include <new>

namespace dov::qo {

CExceptionGeneric::CExceptionGeneric(QODOV_ERROR code, SourcePosition where) noexcept
    : code_(code) {
    Log().LogException(static_cast<uint32_t>(code), GetErrorText(code), where);
}

QODOV_ERROR CaughtError(SourcePosition where) noexcept {
    try {
        // Rethrowing recovers the type of the exception in flight; with none in flight it ends the
        // program.
        throw;
    } catch (const CExceptionGeneric& failure) {
        return failure.code();
    } catch (const std::bad_alloc&) {
        return CExceptionGeneric(QD_ERR__MEMORY_FAILURE__CANNOT_ALLOCATE_MEMORY, where).code();
    } catch (...) {
        return CExceptionGeneric(QD_ERR__SW_BUG__SYSTEM_EXCEPTION, where).code();
    }
}

const char* GetErrorText(QODOV_ERROR code) noexcept {
    // The last error and an unknown code share their message.
    // NOLINTBEGIN(bugprone-branch-clone)
    switch (code) {
#define MESSAGE(name, value, message)                                                              \
    case name: return message;
        QODOV_ERRORS(MESSAGE)
#undef MESSAGE
    default: return "Unknown";
    }
    // NOLINTEND(bugprone-branch-clone)
}

} // namespace dov::qo
