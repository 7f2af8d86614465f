// The source's identity, its opening and closing, and its messages to the application.
#include "base/installation.h"
#include "base/log.h"
#include "base/text.h"
#include "source/data_source.h"

namespace dov::ds {
namespace {

constexpr TW_UINT16 kLanguage = 8;
constexpr TW_UINT16 kCountry = 39;

TW_IDENTITY OwnIdentity() {
    platform::FileVersion version;
    if (!OwnFolder().empty())
        version = platform::OwnModuleVersion().value_or(version);
    TW_IDENTITY identity{.Version = {version.major, version.minor, kLanguage, kCountry},
                         .ProtocolMajor = 1,
                         .ProtocolMinor = 9,
                         .SupportedGroups = DG_CONTROL | DG_IMAGE};
    SetFieldText(identity.Version.Info,
                 Format("QO DOV Twain ver. %d.%d", version.major, version.minor));
    SetFieldText(identity.Manufacturer, "Brenvik srl");
    SetFieldText(identity.ProductFamily, "DOV scanners");
    SetFieldText(identity.ProductName, "QO DOV scanner");
    return identity;
}

CDevCaps BuildCaps(const TW_IDENTITY& application) {
    CDevCaps caps;
    if (const auto settings = SettingsFile(); !settings.empty())
        caps.LoadFromIni(settings);
    // This application expects one straightened cheque at a time, and does not ask for it.
    if (FieldText(application.ProductFamily) == "Corvalle Twain Cheque") {
        caps.SetCapCurrent(CAP_AUTOFEED, false);
        caps.SetCapCurrent(ICAP_AUTOMATICDESKEW, true);
    }
    return caps;
}

// A source that the application closed in answer to one of its messages. The source manager has
// let it go at MSG_CLOSEDS, but its code is still on the stack below the application's answer, so
// it keeps itself loaded until the next MSG_OPENDS, when a manager holds it again. At exit the
// system unloads it whatever it holds.
constinit platform::Module* keptLoaded = nullptr;

} // namespace

CDataSource::CDataSource() : identity_(OwnIdentity()) {}

CDataSource::Connection::Connection(const TW_IDENTITY& caller, ScannerHistory& history)
    : application(caller), sourceManager(platform::LoadSourceManager()), caps(BuildCaps(caller)),
      scanner(caps, history) {}

TW_UINT16 CDataSource::GetIdentity(const Call& call) {
    call.Answer(identity_);
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::OpenDS(const Call& call) {
    if (call.origin == nullptr)
        return Fail(TWCC_BADVALUE);
    if (open_)
        return Fail(open_->application.Id == call.origin->Id ? TWCC_SEQERROR : TWCC_MAXCONNECTIONS);
    delete std::exchange(keptLoaded, nullptr);
    // The source manager meant to unload the source that was closed from within its message, so
    // it opens as a freshly loaded one: the first reader's model and the numbers are forgotten.
    if (std::exchange(closedWithMessageOut_, false))
        history_ = {};
    condition_ = TWCC_SUCCESS;
    open_ = std::make_unique<Connection>(*call.origin, history_);
    identity_.Id = call.record<TW_IDENTITY>().Id;
    state_ = Open;
    DisconnectAtExit();
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::CloseDS(const Call& /*call*/) {
    closedWithMessageOut_ = closedWithMessageOut_ || messagesOut_ > 0;
    Disconnect();
    return TWRC_SUCCESS;
}

void CDataSource::Disconnect() {
    state_ = Loaded;
    identity_.Id = 0;
    open_.reset();
}

// For an application that exits with the source open. Renewed whenever a library may have been
// loaded or first used, because the hook runs ahead only of what came before it.
void CDataSource::DisconnectAtExit() {
    open_->exitHook.emplace([this] { Disconnect(); });
}

// Some source managers call the application back at once, and it may answer from there with any
// triplet, MSG_CLOSEDS included. So the source is in state `next` before the message leaves, and
// after a message that arrived the caller must not touch the connection.
void CDataSource::NotifyApp(TW_UINT16 message, State next) {
    const auto entry = open_->sourceManager.Symbol<DSMENTRYPROC>("DSM_Entry");
    TW_IDENTITY application = open_->application;
    const State sentFrom = std::exchange(state_, next);
    platform::Module self = platform::Module::FindLoaded(platform::OwnModulePath());

    Log().WriteTriplet(&identity_, DG_CONTROL, DAT_NULL, message);
    ++messagesOut_;
    const TW_UINT16 result =
        entry != nullptr ? entry(&identity_, &application, DG_CONTROL, DAT_NULL, message, nullptr)
                         : TWRC_FAILURE;
    --messagesOut_;
    Log().WriteReturn(result, sentFrom);
    if (!open_ && keptLoaded == nullptr)
        keptLoaded = new platform::Module(std::move(self));
    if (result == TWRC_SUCCESS)
        return;

    if (open_)
        state_ = sentFrom;
    throw CExceptionDataSource(EXDS_DSMCALL, Module::DataSource);
}

} // namespace dov::ds
