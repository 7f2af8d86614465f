// The triplets with which the application agrees what it will get.
#include <cstring>

#include "base/text.h"
#include "source/data_source.h"

namespace dov::ds {

TW_UINT16 CDataSource::GetCapability(const Call& call) {
    auto& record = call.record<TW_CAPABILITY>();
    const CDevCaps& caps = open_->caps;
    // The scanner shares these capabilities and is told before they are read, so a change it makes
    // shows in the answer.
    if (call.msg == MSG_GET || call.msg == MSG_GETCURRENT)
        open_->scanner.OnCapGet(record.Cap);
    // Has to come after OnCapGet, so that a library loaded while looking for the device is covered
    // by the renewed hook.
    if (record.Cap == CAP_DEVICEONLINE)
        DisconnectAtExit();
    switch (call.msg) {
    case MSG_GET: caps.Get(record); break;
    case MSG_GETCURRENT: caps.GetCurrent(record); break;
    case MSG_GETDEFAULT: caps.GetDefault(record); break;
    default: caps.QuerySupport(record);
    }
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::ChangeCapability(const Call& call) {
    auto& record = call.record<TW_CAPABILITY>();
    CDevCaps& caps = open_->caps;
    // Once the source is enabled, only the extended capabilities may still be changed.
    if (state_ != Open && !caps.IsExtendedCap(record.Cap))
        return Fail(TWCC_SEQERROR);
    if (call.msg == MSG_RESET) {
        caps.Reset(record);
        return TWRC_SUCCESS;
    }
    caps.Set(record);
    // Not reached when Set raises, so the scanner hears only of values that were taken.
    open_->scanner.OnCapSet(record.Cap);
    if (!caps.GetCap(record.Cap).adjusted())
        return TWRC_SUCCESS;
    // The value was taken, but altered. Fail is called for the condition it stores, and its
    // TWRC_FAILURE is dropped in favour of TWRC_CHECKSTATUS.
    Fail(TWCC_BADVALUE);
    return TWRC_CHECKSTATUS;
}

// MSG_RESET restores the defaults first and then goes on like MSG_GET, so the record comes back
// with them. With null data the reset has still taken place, although the call fails.
TW_UINT16 CDataSource::SetupFileXfer(const Call& call) {
    CDevCaps& caps = open_->caps;
    if (call.msg == MSG_RESET) {
        open_->fileName = kDefaultFileName;
        caps.ResetCap(ICAP_IMAGEFILEFORMAT);
        if (call.data == nullptr)
            return Fail(TWCC_BADVALUE);
    }
    auto& setup = call.record<TW_SETUPFILEXFER>();
    // The last byte of the field is left out, since it belongs to the terminator.
    if (call.msg == MSG_SET) {
        // The name holds even if the format is refused: the old one is the last cheque's file.
        open_->fileName = FieldText({setup.FileName, sizeof setup.FileName - 1});
        caps.SetCapCurrent(ICAP_IMAGEFILEFORMAT, setup.Format);
        return TWRC_SUCCESS;
    }
    const bool defaults = call.msg == MSG_GETDEFAULT;
    SetFieldText(setup.FileName, defaults ? kDefaultFileName : open_->fileName);
    setup.Format = static_cast<TW_UINT16>(
        (defaults ? caps.Default(ICAP_IMAGEFILEFORMAT) : caps.Current(ICAP_IMAGEFILEFORMAT))
            .integer());
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::SetupMemXfer(const Call& call) {
    // The sizes are 4096, 1048576 and 65536 bytes.
    call.Answer(
        TW_SETUPMEMXFER{.MinBufSize = 4 << 10, .MaxBufSize = 1 << 20, .Preferred = 64 << 10});
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::ImageLayout(const Call& call) {
    CDevCaps& caps = open_->caps;
    if (call.msg == MSG_RESET) {
        caps.ResetCap(ICAP_FRAMES);
        // The numbers live in history_, not in the connection, so resetting the frame alone would
        // leave them as they were.
        history_.numbers = {};
        if (call.data == nullptr)
            return Fail(TWCC_BADVALUE);
    }
    auto& layout = call.record<TW_IMAGELAYOUT>();
    if (call.msg == MSG_SET) {
        // The frame goes first: if it is refused with an exception, the numbers keep their old
        // values.
        caps.SetCapCurrent(ICAP_FRAMES, layout.Frame);
        history_.numbers = {layout.DocumentNumber, layout.PageNumber, layout.FrameNumber};
        return TWRC_SUCCESS;
    }
    const bool defaults = call.msg == MSG_GETDEFAULT;
    const CVal frame = defaults ? caps.Default(ICAP_FRAMES) : caps.Current(ICAP_FRAMES);
    const PageNumbers numbers = defaults ? PageNumbers() : history_.numbers;
    layout = {frame.frame(), numbers.document(), numbers.page(), numbers.frame()};
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::GetXferGroup(const Call& call) {
    const TW_UINT32 group = DG_IMAGE;
    // Copied as bytes, so the data need not be aligned. There is no null check here; the row's
    // kNeedsData provides it.
    std::memcpy(call.data, &group, sizeof group);
    return TWRC_SUCCESS;
}

} // namespace dov::ds
