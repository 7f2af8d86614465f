// States 5 to 7: from MSG_ENABLEDS, image by image, to MSG_DISABLEDS.
#include "base/text.h"
#include "source/data_source.h"

namespace dov::ds {
namespace {

constexpr size_t kMostDeviceEvents = 16;

constexpr Condition kPaperTrouble[] = {{EXGEN_PAPERJAM, TWCC_PAPERJAM},
                                       {EXGEN_PAPERDOUBLEFEED, TWCC_PAPERDOUBLEFEED}};

} // namespace

TW_UINT16 CDataSource::EnableDS(const Call& call) {
    if (state_ != Open)
        return Fail(TWCC_SEQERROR);
    state_ = Enabled;
    try {
        if (call.record<TW_USERINTERFACE>().ShowUI == 0) {
            StartScan();
        } else {
            open_->dialog =
                CreateSettingsDialog(*this, open_->caps, FieldText(identity_.ProductName));
            open_->dialog->Show();
        }
    } catch (...) {
        if (open_)
            DisableDS(call);
        throw;
    }
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::DisableDS(const Call& /*call*/) {
    state_ = Open;
    open_->dialog.reset();
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::ProcessEvent(const Call& call) {
    if (state_ < Enabled) {
        condition_ = TWCC_SEQERROR; // Unlogged, like the call: an application may ask all along.
        return TWRC_FAILURE;
    }
    if (call.data == nullptr)
        return Fail(TWCC_BADVALUE);
    auto& event = call.record<TW_EVENT>();
    event.TWMessage = MSG_NULL;
    return open_->dialog && open_->dialog->Takes(event.pEvent) ? TWRC_DSEVENT : TWRC_NOTDSEVENT;
}

// MSG_XFERREADY is sent even when the acquisition fails: TWAIN has no other way to wake the
// application, which then learns the cause from its transfer.
void CDataSource::StartScan() {
    open_->imagesLeft = static_cast<int>(open_->caps.Current(CAP_XFERCOUNT).integer());
    NextImage(/*first=*/true);
    if (state_ != Enabled)
        return; // The application has left, in answer to a device event.
    DisconnectAtExit();
    try {
        NotifyApp(MSG_XFERREADY, XferReady);
    } catch (...) {
        if (open_)
            open_->scanner.Stop();
        throw;
    }
}

void CDataSource::RequestClose() {
    open_->scanner.Stop();
    NotifyApp(MSG_CLOSEDSREQ, Enabled);
}

// A failure ends the acquisition and is kept in the connection.
void CDataSource::NextImage(bool first) {
    Connection& open = *open_;
    open.failure.reset();
    open.rowsTransferred = 0;
    open.transferred = false;
    try {
        if (first)
            open.scanner.StartAcquisition(open.imagesLeft);
        open.scanner.AcquireImage();
        return;
    } catch (...) {
        open.failure = CurrentFailure(Module::DataSource).code();
    }
    open.scanner.Stop();
    // MSG_ENDXFER cannot fail, but DAT_STATUS can still tell this from an empty feeder.
    if (!first)
        Fail(FailureCondition());
    // The event leaves from the state of the triplet that met the jam. The image that the
    // application had is gone by then, so one that is called back at once learns there only why
    // the acquisition stopped: the event, the condition code and the pending count.
    if (open.failure == EXGEN_PAPERJAM)
        IgnoringFailure(Module::DataSource, [&] { QueuePaperJamEvent(); });
    // Unless the application has left that state in answer to the event.
    if (!first && state_ == XferReady)
        state_ = Enabled;
}

TW_UINT16 CDataSource::FailureCondition() const {
    return ConditionOf(open_->failure.value(), kPaperTrouble);
}

TW_UINT16 CDataSource::GetPendingXfers(const Call& call) {
    // The reader cannot count the paper in its feeder.
    call.Answer(
        TW_PENDINGXFERS{.Count = state_ >= XferReady ? TW_UINT16{TWON_DONTCARE16} : TW_UINT16{0}});
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::EndXfer(const Call& call) {
    if (open_->imagesLeft > 0)
        --open_->imagesLeft;
    if (open_->imagesLeft == 0 || !open_->scanner.hasMoreImages())
        return ResetPendingXfers(call);
    state_ = XferReady;
    NextImage(/*first=*/false);
    return GetPendingXfers(call);
}

TW_UINT16 CDataSource::ResetPendingXfers(const Call& call) {
    state_ = Enabled;
    open_->scanner.Stop();
    return GetPendingXfers(call);
}

void CDataSource::QueuePaperJamEvent() {
    if (!open_->caps.GetCap<CCapSingleVector>(CAP_DEVICEEVENT).Contains(TWDE_PAPERJAM))
        return;
    if (open_->deviceEvents.size() == kMostDeviceEvents)
        throw CExceptionDataSource(EXDS_EVENTOVERFLOW, Module::DataSource);
    open_->deviceEvents.push_back({.Event = TWDE_PAPERJAM});
    NotifyApp(MSG_DEVICEEVENT, state_);
}

TW_UINT16 CDataSource::GetDeviceEvent(const Call& call) {
    if (open_->deviceEvents.empty())
        return Fail(TWCC_SEQERROR);
    call.Answer(open_->deviceEvents.front());
    open_->deviceEvents.pop_front();
    return TWRC_SUCCESS;
}

} // namespace dov::ds
