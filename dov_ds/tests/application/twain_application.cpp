/*
 * Plays the part of a TWAIN application, so that tests can drive the source through a real
 * sequence of states. Each call goes through Send, which takes the source manager's route while
 * the source is open and the direct one while it is closed; Call adds the condition code. isOpen_
 * decides the route and, together with source_, who keeps the library loaded. The capability
 * methods pack and unpack containers around Call, and Messages collects what the source announces
 * through its events.
 */
#include "application/twain_application.h"

#include <sstream>
#include <stdexcept>

#include "support/files.h"

namespace dov::test {
namespace {

constexpr const char* kSource = "dov_ds.ds";

std::filesystem::path InstallSource(const std::string& settings) {
    // Without settings the built source is used in place. Otherwise a copy is used, so the
    // settings file never lands beside the original.
    if (settings.empty())
        return BinFolder() / kSource;
    // The copy is made once, but the settings are written anew for each application object.
    if (!std::filesystem::exists("source"))
        Install("source", {kSource});
    WriteText("source/dov_ds.ini", settings);
    return std::filesystem::absolute("source") / kSource;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "return code " << outcome.code << ", condition " << outcome.condition;
}

void Require(const Outcome& outcome, const Outcome& wanted, int line, const char* file) {
    if (outcome == wanted)
        return;
    std::ostringstream text;
    // File and line are the caller's, supplied by the default arguments, so the message points at
    // the step that failed.
    text << file << ':' << line << ": " << outcome;
    throw std::runtime_error(text.str());
}

TwainApplication::TwainApplication(const std::string& settings, const std::string& productFamily)
    : sourceFile_(InstallSource(settings)) {
    if (!Source() || managerEntry_ == nullptr)
        throw std::runtime_error("no source or no source manager");
    // copy adds no terminator. The rest of identity_ is zero, which ends the text as long as it is
    // shorter than the field.
    productFamily.copy(identity_.ProductFamily, sizeof identity_.ProductFamily);
    Require(ToManager(DAT_PARENT, MSG_OPENDSM, &parent_));
}

TwainApplication::~TwainApplication() {
    // The source has to be closed before its manager is. Outcomes are ignored here, since a
    // destructor has nobody to report them to.
    if (isOpen_) {
        Abandon();
        Close();
    }
    ToManager(DAT_PARENT, MSG_CLOSEDSM, &parent_);
}

Outcome TwainApplication::ToManager(TW_UINT16 dat, TW_UINT16 msg, void* data) {
    const TW_UINT16 code = managerEntry_(&identity_, nullptr, DG_CONTROL, dat, msg, data);
    if (code != TWRC_FAILURE)
        return {code};
    // One manager leaves the condition with the source, another fetches it.
    TW_STATUS status{Status()};
    if (status.ConditionCode == TWCC_SUCCESS)
        managerEntry_(&identity_, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    return {code, status.ConditionCode};
}

// Holds the source while it is closed. The manager, which looks for its sources by file name,
// then takes the one already loaded, with its settings file beside it.
const platform::Module& TwainApplication::Source() {
    if (!source_)
        source_ = platform::Module::Load(sourceFile_);
    return source_;
}

DSENTRYPROC TwainApplication::sourceEntry() {
    // Once Open has released source_, the library is found among the loaded ones by file name;
    // otherwise it is loaded and held. The local hold ends on return, so the entry point stays
    // valid only while something else keeps the library loaded.
    const platform::Module held =
        source_ || !isOpen_ ? Source() : platform::Module::FindLoaded(sourceFile_.filename());
    return held.Symbol<DSENTRYPROC>("DS_Entry");
}

Outcome TwainApplication::Open() {
    Source();
    // Takes the first source that the manager lists; the identity filled in here is what
    // MSG_OPENDS then opens.
    Require(ToManager(DAT_IDENTITY, MSG_GETFIRST, &sourceIdentity_));
    const Outcome outcome = ToManager(DAT_IDENTITY, MSG_OPENDS, &sourceIdentity_);
    // A refused second Open does not make an open source count as closed.
    isOpen_ = isOpen_ || outcome == kSuccess;
    // The own hold is dropped only after the manager has its own, so the library is never unloaded
    // in between.
    if (isOpen_ && ManagerHoldsOpenSource())
        source_ = {};
    return outcome;
}

Outcome TwainApplication::Close() {
    const Outcome outcome = ToManager(DAT_IDENTITY, MSG_CLOSEDS, &sourceIdentity_);
    isOpen_ = isOpen_ && outcome != kSuccess;
    return outcome;
}

void TwainApplication::Abandon() {
    TW_PENDINGXFERS pending{};
    // MSG_RESET is for state 6. If it is refused, a transfer may be under way in state 7, so
    // MSG_ENDXFER ends that first and the reset is tried again. From lower states these calls just
    // fail, and their outcomes are ignored.
    if (Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending) != kSuccess) {
        Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
    }
    Disable();
}

TW_UINT16 TwainApplication::Send(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
    // DS_Entry has one parameter fewer than the manager's entry, as it needs no destination.
    return isOpen_ ? managerEntry_(&identity_, &sourceIdentity_, dg, dat, msg, data)
                   : sourceEntry()(&identity_, dg, dat, msg, data);
}

Outcome TwainApplication::Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
    const TW_UINT16 code = Send(dg, dat, msg, data);
    return {code,
            code == TWRC_FAILURE || code == TWRC_CHECKSTATUS ? Status() : TW_UINT16{TWCC_SUCCESS}};
}

TW_UINT16 TwainApplication::Status() {
    TW_STATUS status{};
    // Uses Send and not Call, which would ask for the status again on a failure and recurse.
    Send(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    return status.ConditionCode;
}

Outcome TwainApplication::Set(TW_UINT16 id, const CapValue& value) {
    // The application keeps ownership of a container that it sets, and it is freed on return.
    const platform::GlobalBlock container = Pack(value);
    TW_CAPABILITY capability{id, value.container, container.get()};
    return Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
}

void TwainApplication::Choose(TW_UINT16 id, double number) {
    Require(Set(id, One(Get(id, MSG_GETCURRENT).type, number)));
}

Outcome TwainApplication::Ask(TW_UINT16 id, TW_UINT16 msg, CapValue* answer) {
    TW_CAPABILITY capability{id, TWON_DONTCARE16, nullptr};
    const Outcome outcome = Call(DG_CONTROL, DAT_CAPABILITY, msg, &capability);
    // Unpacks even when no answer is wanted, because that frees the container. After a failure
    // there is none, and the answer becomes a default CapValue.
    const CapValue value = outcome == kSuccess ? Unpack(capability) : CapValue{};
    if (answer != nullptr)
        *answer = value;
    return outcome;
}

CapValue TwainApplication::Get(TW_UINT16 id, TW_UINT16 msg) {
    CapValue value;
    Require(Ask(id, msg, &value));
    return value;
}

Outcome TwainApplication::Enable(bool showDialog) {
    TW_USERINTERFACE request{showDialog, 0, parent_};
    return Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &request);
}

Outcome TwainApplication::Disable() {
    TW_USERINTERFACE request{};
    return Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &request);
}

std::vector<TW_UINT16> TwainApplication::Messages() {
    std::vector<TW_UINT16> messages;
    const auto offer = [&](void* message) {
        // TWMessage starts as MSG_NULL, so only a message that the source put there is collected.
        TW_EVENT event{message, MSG_NULL};
        const TW_UINT16 code = Send(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
        if (event.TWMessage != MSG_NULL)
            messages.push_back(event.TWMessage);
        return code == TWRC_DSEVENT;
    };
    while (window_.Pump(offer)) {
    }
    return messages;
}

TW_UINT16 TwainApplication::Pending(TW_UINT16 msg) {
    // If a source answered without writing the count, the result would be 1234 and not a plausible
    // 0.
    TW_PENDINGXFERS pending{.Count = 1234};
    Require(Call(DG_CONTROL, DAT_PENDINGXFERS, msg, &pending));
    return pending.Count;
}

} // namespace dov::test
