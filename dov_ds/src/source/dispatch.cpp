// Which triplets the source serves, in which states, and what their failures are called.
#include <algorithm>
#include <utility>

#include "base/log.h"
#include "source/data_source.h"

namespace dov::ds {
namespace {

// Each row of the table lists just the conditions its triplet may report, so one exception can
// have two names: EXGEN_BADVALUE is TWCC_BADVALUE from MSG_SET of a capability, but
// TWCC_OPERATIONERROR from its MSG_GET, whose list does not have it.
constexpr Condition kLowMemory{EXGEN_LOWMEMORY, TWCC_LOWMEMORY};
constexpr Condition kBadValue{EXGEN_BADVALUE, TWCC_BADVALUE};
constexpr Condition kUnsupported{EXDEVCAP_CAPUNSUPPORTED, TWCC_CAPUNSUPPORTED};
constexpr Condition kBadOperation{EXCAP_CAPBADOPERATION, TWCC_CAPBADOPERATION};

// Serves MSG_RESET as well as the reads. kCapSet differs from it in one place: a bad value is
// named there, low memory is not.
constexpr Condition kCapAnswer[] = {kLowMemory, kUnsupported, kBadOperation};
constexpr Condition kCapSet[] = {kBadValue, kUnsupported, kBadOperation};
constexpr Condition kAllocates[] = {kLowMemory};
constexpr Condition kTakesValue[] = {kBadValue};

// Whether null data is refused with TWCC_BADVALUE before the handler runs.
constexpr bool kNeedsData = true;
// The handler meets the null itself. Answer() then writes nothing, while record() raises
// EXGEN_BADPARAM, which none of the lists above names, so the application reads
// TWCC_OPERATIONERROR.
constexpr bool kAnyData = false;

} // namespace

// One row per triplet served. A handler whose row begins at Loaded can run while open_ is null and
// must not count on a connection; a row that begins at Open or later spares its handler that
// check.
struct CDataSource::Triplet {
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
    // Both ends are included, and the comparison relies on the enumerators of State ascending.
    // MSG_SET of a capability, from Open to XferReady, is served in states 4, 5 and 6 and refused
    // in 7.
    State firstState;
    State lastState;
    bool needsData;
    TW_UINT16 (CDataSource::*handler)(const Call&);
    // Left out of a row, it is empty, and whatever the handler raises becomes TWCC_OPERATIONERROR.
    std::span<const Condition> conditions = {};
};

using DS = CDataSource;

// clang-format off
constexpr DS::Triplet DS::kTriplets[] = {
    {DG_CONTROL, DAT_CAPABILITY,      MSG_GET,          Open,      Xferring,  kAnyData,   &DS::GetCapability, kCapAnswer},
    {DG_CONTROL, DAT_CAPABILITY,      MSG_GETCURRENT,   Open,      Xferring,  kAnyData,   &DS::GetCapability, kCapAnswer},
    {DG_CONTROL, DAT_CAPABILITY,      MSG_GETDEFAULT,   Open,      Xferring,  kAnyData,   &DS::GetCapability, kCapAnswer},
    {DG_CONTROL, DAT_CAPABILITY,      MSG_QUERYSUPPORT, Open,      Xferring,  kAnyData,   &DS::GetCapability, kAllocates},
    {DG_CONTROL, DAT_CAPABILITY,      MSG_SET,          Open,      XferReady, kAnyData,   &DS::ChangeCapability, kCapSet},
    {DG_CONTROL, DAT_CAPABILITY,      MSG_RESET,        Open,      XferReady, kAnyData,   &DS::ChangeCapability, kCapAnswer},
    {DG_CONTROL, DAT_DEVICEEVENT,     MSG_GET,          Open,      Xferring,  kAnyData,   &DS::GetDeviceEvent},
    {DG_CONTROL, DAT_EVENT,           MSG_PROCESSEVENT, Loaded,    Xferring,  kAnyData,   &DS::ProcessEvent},
    {DG_CONTROL, DAT_IDENTITY,        MSG_GET,          Loaded,    Xferring,  kAnyData,   &DS::GetIdentity},
    {DG_CONTROL, DAT_IDENTITY,        MSG_OPENDS,       Loaded,    Xferring,  kNeedsData, &DS::OpenDS, kAllocates},
    {DG_CONTROL, DAT_IDENTITY,        MSG_CLOSEDS,      Open,      Open,      kAnyData,   &DS::CloseDS},
    {DG_CONTROL, DAT_PENDINGXFERS,    MSG_GET,          Open,      Xferring,  kNeedsData, &DS::GetPendingXfers},
    {DG_CONTROL, DAT_PENDINGXFERS,    MSG_ENDXFER,      XferReady, Xferring,  kAnyData,   &DS::EndXfer},
    {DG_CONTROL, DAT_PENDINGXFERS,    MSG_RESET,        XferReady, XferReady, kAnyData,   &DS::ResetPendingXfers},
    {DG_CONTROL, DAT_SETUPFILEXFER,   MSG_GET,          Open,      XferReady, kNeedsData, &DS::SetupFileXfer},
    {DG_CONTROL, DAT_SETUPFILEXFER,   MSG_GETDEFAULT,   Open,      XferReady, kNeedsData, &DS::SetupFileXfer},
    {DG_CONTROL, DAT_SETUPFILEXFER,   MSG_SET,          Open,      XferReady, kNeedsData, &DS::SetupFileXfer, kTakesValue},
    {DG_CONTROL, DAT_SETUPFILEXFER,   MSG_RESET,        Open,      Open,      kAnyData,   &DS::SetupFileXfer},
    {DG_CONTROL, DAT_SETUPMEMXFER,    MSG_GET,          Open,      XferReady, kNeedsData, &DS::SetupMemXfer},
    {DG_CONTROL, DAT_STATUS,          MSG_GET,          Loaded,    Xferring,  kNeedsData, &DS::GetStatus},
    {DG_CONTROL, DAT_USERINTERFACE,   MSG_ENABLEDS,     Loaded,    Xferring,  kNeedsData, &DS::EnableDS, kAllocates},
    {DG_CONTROL, DAT_USERINTERFACE,   MSG_DISABLEDS,    Enabled,   Enabled,   kAnyData,   &DS::DisableDS},
    {DG_CONTROL, DAT_XFERGROUP,       MSG_GET,          Open,      XferReady, kNeedsData, &DS::GetXferGroup},
    {DG_IMAGE,   DAT_EXTIMAGEINFO,    MSG_GET,          Xferring,  Xferring,  kAnyData,   &DS::GetExtImageInfo},
    {DG_IMAGE,   DAT_IMAGEFILEXFER,   MSG_GET,          XferReady, XferReady, kAnyData,   &DS::TransferImage},
    {DG_IMAGE,   DAT_IMAGEINFO,       MSG_GET,          XferReady, Xferring,  kNeedsData, &DS::GetImageInfo},
    {DG_IMAGE,   DAT_IMAGELAYOUT,     MSG_GET,          Open,      XferReady, kNeedsData, &DS::ImageLayout},
    {DG_IMAGE,   DAT_IMAGELAYOUT,     MSG_GETDEFAULT,   Open,      XferReady, kNeedsData, &DS::ImageLayout},
    {DG_IMAGE,   DAT_IMAGELAYOUT,     MSG_SET,          Open,      Open,      kNeedsData, &DS::ImageLayout, kTakesValue},
    {DG_IMAGE,   DAT_IMAGELAYOUT,     MSG_RESET,        Open,      Open,      kAnyData,   &DS::ImageLayout},
    {DG_IMAGE,   DAT_IMAGEMEMXFER,    MSG_GET,          XferReady, Xferring,  kAnyData,   &DS::TransferImage},
    {DG_IMAGE,   DAT_IMAGENATIVEXFER, MSG_GET,          XferReady, XferReady, kAnyData,   &DS::TransferImage, kAllocates},
};
// clang-format on

TW_UINT16 ConditionOf(ErrorCode exception, std::span<const Condition> conditions) {
    const auto found = std::ranges::find(conditions, exception, &Condition::exception);
    return found == conditions.end() ? TWCC_OPERATIONERROR : found->code;
}

// Failures of a handler end in Dispatch as a return code, because no exception may pass from here
// into the application through the C entry point.
TW_UINT16 CDataSource::Serve(const Call& call) noexcept {
    // An application passes on every window message, which would drown the log.
    const bool logged = call.msg != MSG_PROCESSEVENT;
    if (logged)
        Log().WriteTriplet(call.origin, call.dg, call.dat, call.msg);
    const TW_UINT16 result = Dispatch(call);
    // Written after the handler has run, so that a read is logged with its answer. The data may be
    // null here, and the triplet may have been refused.
    if (call.dg == DG_CONTROL && call.dat == DAT_CAPABILITY)
        Log().WriteCap(static_cast<const TW_CAPABILITY*>(call.data));
    // The state is the one after the call: a successful MSG_OPENDS is logged with Open.
    if (logged)
        Log().WriteReturn(result, state_);
    return result;
}

// The order of the checks decides which condition is reported. MSG_GET of DAT_PENDINGXFERS with
// null data in state 3 fails with TWCC_SEQERROR, not TWCC_BADVALUE, because the state is looked at
// first.
TW_UINT16 CDataSource::Dispatch(const Call& call) {
    const Triplet* const triplet = std::ranges::find_if(kTriplets, [&](const Triplet& known) {
        return known.dg == call.dg && known.dat == call.dat && known.msg == call.msg;
    });
    if (triplet == std::end(kTriplets))
        return Fail(TWCC_BADPROTOCOL);
    if (state_ < triplet->firstState || state_ > triplet->lastState)
        return Fail(TWCC_SEQERROR);
    if (triplet->needsData && call.data == nullptr)
        return Fail(TWCC_BADVALUE);
    try {
        return (this->*triplet->handler)(call);
    } catch (...) {
        // CurrentFailure is not handed the exception, so it has to be called while the exception
        // is being handled. Nothing is rolled back here: what the handler changed before it raised
        // stays changed.
        return Fail(ConditionOf(CurrentFailure(Module::DataSource).code(), triplet->conditions));
    }
}

// Keeps the condition for the next GetStatus, and a later failure replaces one that was not
// fetched. The default argument is evaluated where Fail is called, so the log shows the line of
// the caller that refused.
TW_UINT16 CDataSource::Fail(TW_UINT16 condition, int line) {
    condition_ = condition;
    Log().WriteConditionCode(condition, {Module::DataSource, line});
    return TWRC_FAILURE;
}

// Fetching the condition clears it, so a second request in a row reads TWCC_SUCCESS. The right
// side of the assignment runs first, which clears condition_ before record() looks at the data;
// the row's kNeedsData is what keeps null from getting this far.
TW_UINT16 CDataSource::GetStatus(const Call& call) {
    call.record<TW_STATUS>().ConditionCode = std::exchange(condition_, TWCC_SUCCESS);
    return TWRC_SUCCESS;
}

} // namespace dov::ds
