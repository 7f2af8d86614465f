#pragma once

#include <twain_dov.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "application/containers.h"
#include "platform/event_window.h"
#include "platform/module.h"

namespace dov::test {

// A return code, with the condition code where the return code says that there is one.
struct Outcome {
    TW_UINT16 code = TWRC_SUCCESS;
    TW_UINT16 condition = TWCC_SUCCESS;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

inline constexpr Outcome kSuccess{};
inline constexpr Outcome kTransferDone{TWRC_XFERDONE};
inline constexpr Outcome kAdjusted{TWRC_CHECKSTATUS, TWCC_BADVALUE};
constexpr Outcome Failure(TW_UINT16 condition) {
    return {TWRC_FAILURE, condition};
}

// Throws unless a step that is not itself under test went as it should.
void Require(const Outcome& outcome, const Outcome& wanted = kSuccess, int line = __builtin_LINE(),
             const char* file = __builtin_FILE());

// Whether the source manager holds the source that it has opened, so that the application need not.
bool ManagerHoldsOpenSource();

// Talks to dov_ds.ds through the system's source manager: the stand-in on Linux, Wine's under
// Wine. While the source is open, only a source manager that holds it keeps it loaded, and the
// stand-in unloads it at MSG_CLOSEDS; while it is closed, this object holds it. It is closed at
// this object's end.
class TwainApplication {
public:
    // With `settings`, the source is a copy in the folder "source", with that text as dov_ds.ini.
    explicit TwainApplication(const std::string& settings = {},
                              const std::string& productFamily = "Tests");
    TwainApplication(const TwainApplication&) = delete;
    TwainApplication& operator=(const TwainApplication&) = delete;
    ~TwainApplication();

    Outcome Open();
    Outcome Close();
    // Steps down from any state to 4.
    void Abandon();

    // Goes straight to DS_Entry while the source is closed, which no source manager would.
    Outcome Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data);
    // Reads and so clears the condition code.
    TW_UINT16 Status();

    Outcome Set(TW_UINT16 id, const CapValue& value);
    // Sets one number, in the capability's own item type. Throws if it is refused.
    void Choose(TW_UINT16 id, double number);
    // Any message that answers with a container, which goes to `answer`.
    Outcome Ask(TW_UINT16 id, TW_UINT16 msg, CapValue* answer = nullptr);
    // The same, and throws unless it succeeds.
    CapValue Get(TW_UINT16 id, TW_UINT16 msg = MSG_GET);
    double Current(TW_UINT16 id) { return Get(id, MSG_GETCURRENT).numbers.at(0); }

    Outcome Enable(bool showDialog = false);
    Outcome Disable();
    // Runs the message loop until it is idle, and gives the source's messages.
    std::vector<TW_UINT16> Messages();
    // The count that a message of DAT_PENDINGXFERS gives; throws if it fails.
    TW_UINT16 Pending(TW_UINT16 msg);

    [[nodiscard]] DSENTRYPROC sourceEntry();
    [[nodiscard]] TW_IDENTITY& identity() { return identity_; }

private:
    TW_UINT16 Send(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data);
    Outcome ToManager(TW_UINT16 dat, TW_UINT16 msg, void* data);
    const platform::Module& Source();

    platform::EventWindow window_;
    void* parent_ = window_.handle();
    std::filesystem::path sourceFile_;
    platform::Module source_;
    platform::Module manager_ = platform::LoadSourceManager();
    DSMENTRYPROC managerEntry_ = manager_.Symbol<DSMENTRYPROC>("DSM_Entry");
    TW_IDENTITY identity_{
        .ProtocolMajor = 1, .ProtocolMinor = 9, .SupportedGroups = DG_CONTROL | DG_IMAGE};
    TW_IDENTITY sourceIdentity_{};
    bool isOpen_ = false;
};

} // namespace dov::test
