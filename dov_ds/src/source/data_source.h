#pragma once

#include <twain.h>

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/exceptions.h"
#include "capabilities/dev_caps.h"
#include "platform/exit_hook.h"
#include "platform/module.h"
#include "scanner/scanner.h"
#include "ui/settings_dialog.h"

namespace dov::ds {

// One call of DS_Entry.
struct Call {
    const TW_IDENTITY* origin;
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
    void* data;

    // Raises EXGEN_BADPARAM when the call has no data.
    template <class Record>
    [[nodiscard]] Record& record() const {
        if (data == nullptr)
            throw CExceptionGeneric(EXGEN_BADPARAM, Module::DataSource);
        return *static_cast<Record*>(data);
    }

    // For the triplets whose answer the application may decline.
    template <class Record>
    void Answer(const Record& answer) const {
        if (data != nullptr)
            *static_cast<Record*>(data) = answer;
    }
};

// Which exception is reported as which condition code. Any other is TWCC_OPERATIONERROR.
struct Condition {
    ErrorCode exception;
    TW_UINT16 code;
};
TW_UINT16 ConditionOf(ErrorCode exception, std::span<const Condition> conditions);

// The source as TWAIN sees it: its states, its triplets and its messages to the application.
// All of it runs on the application's thread.
class CDataSource final : DialogOwner {
public:
    CDataSource();
    ~CDataSource() { Disconnect(); }

    // Logs and serves one triplet.
    TW_UINT16 Serve(const Call& call) noexcept;

private:
    static constexpr const char* kDefaultFileName = "twain.tmp";

    enum State { Loaded = 3, Open, Enabled, XferReady, Xferring };

    // All that lives from MSG_OPENDS to MSG_CLOSEDS.
    struct Connection {
        Connection(const TW_IDENTITY& caller, ScannerHistory& history);

        TW_IDENTITY application;
        platform::Module sourceManager;
        CDevCaps caps;
        CScanner scanner;
        std::unique_ptr<SettingsDialog> dialog;
        std::optional<platform::ExitHook> exitHook;
        std::string fileName = kDefaultFileName;
        std::deque<TW_DEVICEEVENT> deviceEvents;

        int imagesLeft = -1;              // Of CAP_XFERCOUNT; -1 is no limit.
        std::optional<ErrorCode> failure; // Why the acquisition has no image to give.
        TW_UINT32 rowsTransferred = 0;
        bool transferred = false; // The application has all of the current image.
    };

    // dispatch.cpp
    struct Triplet;
    static const Triplet kTriplets[];
    TW_UINT16 Dispatch(const Call& call);
    TW_UINT16 Fail(TW_UINT16 condition, int line = __builtin_LINE());
    TW_UINT16 GetStatus(const Call& call);

    // connection.cpp
    TW_UINT16 GetIdentity(const Call& call);
    TW_UINT16 OpenDS(const Call& call);
    TW_UINT16 CloseDS(const Call& call);
    void Disconnect();
    void DisconnectAtExit();
    void NotifyApp(TW_UINT16 message, State next);

    // negotiation.cpp
    TW_UINT16 GetCapability(const Call& call);
    TW_UINT16 ChangeCapability(const Call& call);
    TW_UINT16 SetupFileXfer(const Call& call);
    TW_UINT16 SetupMemXfer(const Call& call);
    TW_UINT16 ImageLayout(const Call& call);
    TW_UINT16 GetXferGroup(const Call& call);

    // acquisition.cpp
    TW_UINT16 EnableDS(const Call& call);
    TW_UINT16 DisableDS(const Call& call);
    TW_UINT16 ProcessEvent(const Call& call);
    TW_UINT16 GetPendingXfers(const Call& call);
    TW_UINT16 EndXfer(const Call& call);
    TW_UINT16 ResetPendingXfers(const Call& call);
    TW_UINT16 GetDeviceEvent(const Call& call);
    [[nodiscard]] bool CanScan() const override { return state_ == Enabled; }
    void StartScan() override;
    void RequestClose() override;
    void NextImage(bool first);
    void QueuePaperJamEvent();
    [[nodiscard]] TW_UINT16 FailureCondition() const;

    // image_triplets.cpp
    TW_UINT16 GetImageInfo(const Call& call);
    TW_UINT16 GetExtImageInfo(const Call& call);
    TW_UINT16 TransferImage(const Call& call);

    TW_IDENTITY identity_;
    State state_ = Loaded;
    TW_UINT16 condition_ = TWCC_SUCCESS;
    ScannerHistory history_;
    std::unique_ptr<Connection> open_; // Null in state 3 only.
    int messagesOut_ = 0;              // Sent to the application, and not yet answered.
    bool closedWithMessageOut_ = false;
};

} // namespace dov::ds
