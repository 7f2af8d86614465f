// dov_twain OUTDIR: scans the whole hopper as any TWAIN application would, through the source
// manager. Writes both sides of each cheque as JPEG files, and its magnetic codeline as text.
//
// A TWAIN application needs four things from the system: the source manager's module, a window
// whose message loop carries the source's messages, global memory for the containers that it hands
// over, and file names in the narrow code page that the source takes. A real application has them
// from its own framework. This one takes them from platform/, so that it holds no call to the
// system and builds unchanged everywhere; the rest is twain_dov.h and the standard library.
#include <twain_dov.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/event_window.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
namespace platform = dov::platform;

std::string Explain(TW_UINT16 condition) {
    switch (condition) {
    case TWCC_PAPERJAM: return "a document has jammed";
    case TWCC_PAPERDOUBLEFEED: return "two documents were fed at once";
    case TWCC_OPERATIONERROR: return "the reader or the output folder failed";
    default: return "TWAIN condition code " + std::to_string(condition);
    }
}

// The states of TWAIN, as the application climbs them. It must come down by the same steps, one at
// a time: a message sent in any other state is refused with TWCC_SEQERROR.
enum State { ManagerLoaded = 2, ManagerOpen, SourceOpen, Enabled, ImageReady, Transferring };

class Twain {
public:
    explicit Twain(void* window) : window_(window) {
        if (entry_ == nullptr)
            throw std::runtime_error("there is no TWAIN source manager");
        if (ToManager(DAT_PARENT, MSG_OPENDSM, &window_) != TWRC_SUCCESS)
            throw std::runtime_error("the source manager cannot be opened");
        state = ManagerOpen;
    }

    // Whatever has happened, each step up is taken down again.
    ~Twain() {
        TW_PENDINGXFERS pending{};
        TW_USERINTERFACE noDialog{};
        while (state > ManagerLoaded) {
            switch (state) {
            case Transferring:
                ToSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
                state = pending.Count != 0 ? ImageReady : Enabled;
                break;
            case ImageReady: // The images that are left are dropped.
                ToSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
                state = Enabled;
                break;
            case Enabled:
                ToSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &noDialog);
                state = SourceOpen;
                break;
            case SourceOpen:
                ToManager(DAT_IDENTITY, MSG_CLOSEDS, &source);
                state = ManagerOpen;
                break;
            case ManagerOpen:
                ToManager(DAT_PARENT, MSG_CLOSEDSM, &window_);
                state = ManagerLoaded;
                break;
            case ManagerLoaded: break;
            }
        }
    }

    TW_UINT16 ToManager(TW_UINT16 dat, TW_UINT16 msg, void* data) {
        return entry_(&application_, nullptr, DG_CONTROL, dat, msg, data);
    }

    TW_UINT16 ToSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
        return entry_(&application_, &source, dg, dat, msg, data);
    }

    TW_UINT16 Condition() {
        TW_STATUS status{};
        ToSource(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return status.ConditionCode;
    }

    // A failure leaves the source in the state that it was in.
    void Require(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
        if (ToSource(dg, dat, msg, data) == TWRC_FAILURE)
            throw std::runtime_error(Explain(Condition()));
    }

    void Set(TW_UINT16 id, TW_UINT16 type, TW_UINT32 item) {
        const platform::GlobalBlock container(platform::AllocateGlobal(sizeof(TW_ONEVALUE)));
        if (!container)
            throw std::bad_alloc();
        *static_cast<TW_ONEVALUE*>(container.get()) = {type, item};
        TW_CAPABILITY capability{id, TWON_ONEVALUE, container.get()};
        Require(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    }

    bool IsTrue(TW_UINT16 id) {
        TW_CAPABILITY capability{id, TWON_DONTCARE16, nullptr};
        Require(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &capability);
        const platform::GlobalBlock container(capability.hContainer);
        return static_cast<const TW_ONEVALUE*>(container.get())->Item != 0;
    }

    TW_IDENTITY source{};
    State state = ManagerLoaded;

private:
    platform::Module manager_ = platform::LoadSourceManager();
    DSMENTRYPROC entry_ = manager_.Symbol<DSMENTRYPROC>("DSM_Entry");
    void* window_;
    TW_IDENTITY application_{0,     {1, 0},         1,          9, DG_CONTROL | DG_IMAGE,
                             "DOV", "DOV examples", "dov_twain"};
};

void OpenSource(Twain& twain) {
    TW_UINT16 result = twain.ToManager(DAT_IDENTITY, MSG_GETFIRST, &twain.source);
    while (result == TWRC_SUCCESS && std::strcmp(twain.source.ProductName, "QO DOV scanner") != 0)
        result = twain.ToManager(DAT_IDENTITY, MSG_GETNEXT, &twain.source);
    if (result != TWRC_SUCCESS)
        throw std::runtime_error("the source dov_ds.ds is not installed");
    if (twain.ToManager(DAT_IDENTITY, MSG_OPENDS, &twain.source) != TWRC_SUCCESS)
        throw std::runtime_error("the source cannot be opened; check dov_ds.ini");
    twain.state = SourceOpen;
}

void Negotiate(Twain& twain) {
    // The source opens without a reader, and does not say why it found none.
    if (!twain.IsTrue(CAP_DEVICEONLINE))
        throw std::runtime_error(
            "the TWAIN source has no reader. Either none is plugged in, or the source does not "
            "serve its model (the older DOV7200, for one: dov_batch reaches that through the "
            "device library), or a library beside the source is missing: its log, dov_ds.log, "
            "says which");
    if (!twain.IsTrue(CAP_FEEDERLOADED))
        throw std::runtime_error("the hopper is empty");
    twain.Set(CAP_AUTOFEED, TWTY_BOOL, 1);
    twain.Set(CAP_DUPLEXENABLED, TWTY_BOOL, 1);
    twain.Set(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY);
    twain.Set(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
    twain.Set(ICAP_XRESOLUTION, TWTY_FIX32, 200); // The low word of a TW_FIX32 is its whole part.
    twain.Set(ICAP_XFERMECH, TWTY_UINT16, TWSX_FILE);
    twain.Set(CCAP_ENABLE_MAGNETIC_CODELINE, TWTY_INT16, CTW_MICR);
}

// The source's messages reach an application through its message loop.
void WaitForImage(Twain& twain, const platform::EventWindow& window) {
    TW_EVENT event{};
    while (event.TWMessage != MSG_XFERREADY) {
        window.Pump([&](void* message) {
            event = {message, MSG_NULL};
            return twain.ToSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_DSEVENT;
        });
    }
    twain.state = ImageReady;
}

void TransferTo(Twain& twain, const std::string& file) {
    TW_SETUPFILEXFER setup{.Format = TWFF_JFIF};
    if (file.size() >= sizeof setup.FileName)
        throw std::runtime_error("the folder's name is too long");
    file.copy(setup.FileName, file.size());
    twain.Require(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup);
    twain.Require(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr);
    twain.state = Transferring;
}

// Between the transfer of a front side and its MSG_ENDXFER.
std::string MagneticCodeline(Twain& twain) {
    TW_EXTIMAGEINFO request{1, {{CTWEI_MAGNETIC_CODELINE}}};
    twain.Require(DG_IMAGE, DAT_EXTIMAGEINFO, MSG_GET, &request);
    if (request.Info[0].ReturnCode != TWRC_SUCCESS)
        return {};
    const platform::GlobalBlock text(reinterpret_cast<void*>(request.Info[0].Item));
    return static_cast<const char*>(text.get());
}

// Whether another image follows.
bool EndTransfer(Twain& twain) {
    TW_PENDINGXFERS pending{};
    twain.Require(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    twain.state = pending.Count != 0 ? ImageReady : Enabled;
    return pending.Count != 0;
}

void TransferAll(Twain& twain, const fs::path& folder) {
    for (int number = 1;; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "%06d", number);
        const std::string stem = platform::FolderPrefix(folder) + name;

        TransferTo(twain, stem + ".front.jpg");
        const std::string codeline = MagneticCodeline(twain);
        if (!(std::ofstream(platform::PathFromNarrow(stem + ".txt"), std::ios::binary)
              << codeline << std::endl))
            throw std::runtime_error("cannot write " + stem + ".txt");
        if (!EndTransfer(twain))
            break;
        TransferTo(twain, stem + ".rear.jpg");
        std::printf("%s  %s\n", name, codeline.c_str());
        std::fflush(stdout);
        if (!EndTransfer(twain))
            break;
    }
    // A batch that ends early, by a jam for one, says so only here.
    if (const TW_UINT16 condition = twain.Condition(); condition != TWCC_SUCCESS)
        throw std::runtime_error(Explain(condition));
}

void Scan(const fs::path& folder) {
    fs::create_directories(folder);
    const platform::EventWindow window;
    Twain twain(window.handle());
    OpenSource(twain);
    Negotiate(twain);

    TW_USERINTERFACE noDialog{.hParent = window.handle()};
    twain.Require(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &noDialog);
    twain.state = Enabled;
    WaitForImage(twain, window);
    TransferAll(twain, folder);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dov_twain OUTDIR\n", stderr);
        return 2;
    }
    try {
        Scan(platform::PathFromNarrow(argv[1]));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "dov_twain: %s\n", failure.what());
        return 1;
    }
}
