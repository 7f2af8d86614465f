#include "base/exceptions.h"

#include <new>

#include "base/log.h"
#include "base/text.h"

namespace dov::ds {
namespace {

constexpr Named kGenericCodes[] = {
    DOV_NAMED(EXGEN_BADVALUE),     DOV_NAMED(EXGEN_LOWMEMORY),       DOV_NAMED(EXGEN_BADPARAM),
    DOV_NAMED(EXGEN_BADOPERATION), DOV_NAMED(EXGEN_TIMEOUT),         DOV_NAMED(EXGEN_ABORT),
    DOV_NAMED(EXGEN_DEVERR),       DOV_NAMED(EXGEN_DOVIMGERR),       DOV_NAMED(EXGEN_LIBLOAD),
    DOV_NAMED(EXGEN_LIBUNLOAD),    DOV_NAMED(EXGEN_INUSE),           DOV_NAMED(EXGEN_NODOC),
    DOV_NAMED(EXGEN_PAPERJAM),     DOV_NAMED(EXGEN_PAPERDOUBLEFEED), DOV_NAMED(EXGEN_CAPERROR),
    DOV_NAMED(EXGEN_SWBUG),        DOV_NAMED(EXGEN_UNKNOWN),
};
constexpr Named kCapsCodes[] = {DOV_NAMED(EXCAP_UNKNOWN), DOV_NAMED(EXCAP_BADOPERATION),
                                DOV_NAMED(EXCAP_BADSTATUS), DOV_NAMED(EXCAP_CAPBADOPERATION)};
constexpr Named kDevCapsCodes[] = {DOV_NAMED(EXDEVCAP_UNKNOWN), DOV_NAMED(EXDEVCAP_BADOPERATION),
                                   DOV_NAMED(EXDEVCAP_CAPUNSUPPORTED)};
constexpr Named kDataSourceCodes[] = {DOV_NAMED(EXDS_UNKNOWN), DOV_NAMED(EXDS_EVENTOVERFLOW),
                                      DOV_NAMED(EXDS_DSMCALL)};

} // namespace

CExceptionGeneric::CExceptionGeneric(ErrorCode code, Site site, int32_t detail,
                                     std::span<const Named> ownCodes)
    : code_(code), detail_(detail),
      name_(NameOf(code <= EXGEN_UNKNOWN ? kGenericCodes : ownCodes, code)) {
    Log().Write([&] {
        return FailureLine("EXCEPT", name_.empty() ? Format("%#x", code_) : GetErrorText(), site);
    });
}

std::string CExceptionGeneric::GetErrorText() const {
    const bool hasDetail = code_ == EXGEN_DEVERR || code_ == EXGEN_DOVIMGERR;
    return std::string(name_) + (hasDetail ? Format("(%#x)", detail_) : "");
}

CExceptionCaps::CExceptionCaps(ErrorCode code, Site site)
    : CExceptionGeneric(code, site, 0, kCapsCodes) {}

CExceptionDevCaps::CExceptionDevCaps(ErrorCode code, Site site)
    : CExceptionGeneric(code, site, 0, kDevCapsCodes) {}

CExceptionDataSource::CExceptionDataSource(ErrorCode code, Site site)
    : CExceptionGeneric(code, site, 0, kDataSourceCodes) {}

CExceptionGeneric CurrentFailure(Site site) {
    try {
        throw;
    } catch (const CExceptionGeneric& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return {EXGEN_LOWMEMORY, site};
    } catch (...) {
        return {EXGEN_UNKNOWN, site};
    }
}

} // namespace dov::ds
