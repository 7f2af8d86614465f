// A TWAIN acquisition through the source manager, into BMP files, as a program would take it.
#include "doors.h"

#include "application/operator.h"
#include "application/transfers.h"
#include "application/twain_application.h"
#include "platform/paths.h"

#include <cstdio>
#include <sstream>
#include <thread>

namespace dov::faults {
namespace {

using test::Outcome;
using test::TwainApplication;

constexpr auto kMessageWait = std::chrono::seconds(30);

std::string Gave(const char* step, const Outcome& outcome) {
    std::ostringstream text;
    text << step << " gave " << outcome;
    return text.str();
}

// Waits, as an application's message loop does, for the source to say that images are ready.
bool TransferReady(TwainApplication& application) {
    const auto deadline = std::chrono::steady_clock::now() + kMessageWait;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const TW_UINT16 message : application.Messages()) {
            if (message == MSG_XFERREADY)
                return true;
            if (message == MSG_CLOSEDSREQ)
                return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the source sent no message within 30 s");
}

Outcome TransferTo(TwainApplication& application, const std::filesystem::path& file) {
    TW_SETUPFILEXFER setup{.Format = TWFF_BMP};
    const std::string name = platform::NarrowFromPath(file);
    name.copy(setup.FileName, sizeof setup.FileName - 1);
    if (const Outcome set = application.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup);
        set != test::kSuccess)
        return set;
    return application.Call(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr);
}

// Whether another image follows; throws when the source refuses to end the transfer.
bool EndTransfer(TwainApplication& application) {
    return application.Pending(MSG_ENDXFER) != 0;
}

class Acquisition {
public:
    Acquisition(const std::filesystem::path& folder, int first, CallClock& clock)
        : folder_(folder), first_(first), clock_(clock) {}

    Batch take() {
        try {
            // On Windows the source asks the operator whether to retry a document that it could
            // not handle, and waits for the answer; on Linux the platform answers Cancel itself.
            const test::Operator answersCancel;
            TwainApplication application;
            const Outcome opened = clock_("MSG_OPENDS", [&] { return application.Open(); });
            if (opened != test::kSuccess) {
                batch_.outcome = Gave("MSG_OPENDS", opened);
                return batch_;
            }
            acquire(application);
            clock_("MSG_DISABLEDS", [&] { application.Abandon(); });
            if (const Outcome closed = clock_("MSG_CLOSEDS", [&] { return application.Close(); });
                closed != test::kSuccess)
                batch_.outcome += ", " + Gave("MSG_CLOSEDS", closed);
        } catch (const std::exception& failure) {
            batch_.succeeded = false;
            batch_.outcome += std::string(batch_.outcome.empty() ? "" : ", ") + failure.what();
        }
        return batch_;
    }

private:
    void acquire(TwainApplication& application) {
        application.Choose(CAP_DUPLEXENABLED, 1);
        application.Choose(ICAP_PIXELTYPE, TWPT_GRAY);
        application.Choose(ICAP_XFERMECH, TWSX_FILE);
        application.Choose(CCAP_ENABLE_MAGNETIC_CODELINE, CTW_MICR);
        if (const Outcome enabled = clock_("MSG_ENABLEDS", [&] { return application.Enable(); });
            enabled != test::kSuccess) {
            batch_.outcome = Gave("MSG_ENABLEDS", enabled);
            return;
        }
        if (!clock_("the message loop", [&] { return TransferReady(application); })) {
            batch_.outcome = "the source asked to be closed";
            return;
        }
        for (int number = first_;; ++number) {
            Document document{number};
            if (!side(application, document, "front", Holds::Front))
                return;
            if (!side(application, document, "rear", Holds::Rear))
                return;
            batch_.good.push_back(std::move(document));
            if (!clock_("MSG_ENDXFER", [&] { return EndTransfer(application); }))
                break;
        }
        // A batch that ends early says so only in the condition code.
        const TW_UINT16 condition = application.Status();
        batch_.succeeded = condition == TWCC_SUCCESS;
        batch_.outcome = "the acquisition ended with condition " + std::to_string(condition);
    }

    // Takes one side of the document; false when the acquisition has ended.
    bool side(TwainApplication& application, Document& document, const char* name, Holds holds) {
        char file[32];
        std::snprintf(file, sizeof file, "%06d.%s.bmp", document.number, name);
        const std::filesystem::path path = folder_ / file;
        const Outcome taken =
            clock_("DAT_IMAGEFILEXFER", [&] { return TransferTo(application, path); });
        if (taken != test::kTransferDone) {
            batch_.outcome = Gave("DAT_IMAGEFILEXFER", taken);
            return false;
        }
        document.files.push_back({path, holds});
        if (holds == Holds::Front) {
            document.codelines.push_back(
                test::GetExtInfo(application, {CTWEI_MAGNETIC_CODELINE}).front().text);
            // The rear comes only after the front has been ended.
            if (!clock_("MSG_ENDXFER", [&] { return EndTransfer(application); })) {
                batch_.outcome =
                    "the source had no rear for document " + std::to_string(document.number);
                return false;
            }
        }
        return true;
    }

    const std::filesystem::path& folder_;
    int first_;
    CallClock& clock_;
    Batch batch_;
};

} // namespace

// The source always has the reader stop at a double feed.
Batch ScanTwain(const std::filesystem::path& folder, int first, DoubleFeed /*doubleFeed*/,
                CallClock& clock) {
    return Acquisition(folder, first, clock).take();
}

} // namespace dov::faults
