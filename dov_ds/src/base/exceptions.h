// Every failure inside the source is one of these exceptions. Each writes its line to the log when
// it is made; the triplet dispatch turns its code into a TWAIN condition code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/named.h"
#include "base/site.h"

namespace dov::ds {

enum ErrorCode : int32_t {
    EXGEN_BADVALUE = 1,
    EXGEN_LOWMEMORY,
    EXGEN_BADPARAM,
    EXGEN_BADOPERATION,
    EXGEN_TIMEOUT,
    EXGEN_ABORT,
    EXGEN_DEVERR,    // The detail is the device library's status.
    EXGEN_DOVIMGERR, // The detail is the image-processing library's status.
    EXGEN_LIBLOAD,
    EXGEN_LIBUNLOAD,
    EXGEN_INUSE,
    EXGEN_NODOC,
    EXGEN_PAPERJAM,
    EXGEN_PAPERDOUBLEFEED,
    EXGEN_CAPERROR,
    EXGEN_SWBUG,
    EXGEN_UNKNOWN,

    EXDEVCAP_UNKNOWN = 0x20000,
    EXDEVCAP_BADOPERATION,
    EXDEVCAP_CAPUNSUPPORTED,

    EXCAP_UNKNOWN = 0x30000,
    EXCAP_BADOPERATION,
    EXCAP_BADSTATUS,
    EXCAP_CAPBADOPERATION,

    EXDS_UNKNOWN = 0x40000,
    EXDS_EVENTOVERFLOW,
    EXDS_DSMCALL,

    EXUI_WINDOW = 0x50001, // A window of the dialog is missing. Logged by its number.
};

class CExceptionGeneric {
public:
    CExceptionGeneric(ErrorCode code, Site site, int32_t detail = 0)
        : CExceptionGeneric(code, site, detail, {}) {}

    [[nodiscard]] ErrorCode code() const { return code_; }
    [[nodiscard]] int32_t detail() const { return detail_; }

    // Empty for a code that is neither generic nor of this exception's class.
    [[nodiscard]] std::string GetErrorText() const;

protected:
    CExceptionGeneric(ErrorCode code, Site site, int32_t detail, std::span<const Named> ownCodes);

private:
    ErrorCode code_;
    int32_t detail_;
    std::string_view name_;
};

// Raised by the capabilities and the dialog's controls.
struct CExceptionCaps : CExceptionGeneric {
    CExceptionCaps(ErrorCode code, Site site);
};

// Raised by the registry of capabilities.
struct CExceptionDevCaps : CExceptionGeneric {
    CExceptionDevCaps(ErrorCode code, Site site);
};

// Raised by the TWAIN side.
struct CExceptionDataSource : CExceptionGeneric {
    CExceptionDataSource(ErrorCode code, Site site);
};

// Inside a catch block: the exception being handled, whatever its type, as one of ours.
CExceptionGeneric CurrentFailure(Site site);

// Runs a step of a clean-up. Its failure is logged and must not keep the next step from running.
template <class Step>
void IgnoringFailure(Site site, Step&& step) noexcept {
    try {
        step();
    } catch (...) {
        CurrentFailure(site);
    }
}

} // namespace dov::ds
