#include "base/barcode_library.h"
#include "base/image_quality.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/text.h"
#include "base/version.h"
#include "dov_usb.h"
#include "lifecycle/session.h"
#include "link/usb_link.h"
#include "platform/ini_file.h"
#include "platform/module_hooks.h"
#include "platform/paths.h"

namespace dov::usb {
namespace {

void OpenLog() {
    const platform::IniFile ini(FindSettingsFile());
    const std::string file = ini.Text("DEBUG", "LOGFILE");
    Log_Open(static_cast<uint32_t>(ini.Integer("DEBUG", "LEVEL", 0)),
             file.empty() ? platform::TemporaryFolder() / "dov_usb.log"
                          : platform::PathFromNarrow(file));
}

void AnnounceVersions() {
    const std::string own = Format("%u.%u", OwnVersion().major, OwnVersion().minor);
    const std::string glib =
        VersionText(Ext_ImageLib().version().value_or(platform::FileVersion{}));
    Ext_ReportAttach(own);
    Log_Write("@@@ dov_usb ver.: %s, dov_glib ver.: %s @@@\n", own.c_str(), glib.c_str());
}

void Attach() {
    Log_Milliseconds(); // starts the clock
    const std::filesystem::path folder = ModuleFolder();
    Ext_BindImageLib(folder);
    OpenLog();
    Ext_BindQualityLib(folder);
    Ext_HandOverHooks(DOV_ConvertImage);
    AnnounceVersions();
}

// Threads that the system killed may have held any lock, and the system is about to close the
// reader's handles itself: then nothing is released.
void Detach(bool otherThreadsKilled) {
    if (!otherThreadsKilled) {
        Dev_Abandon();
        Usb_ReleaseDriver();
        Ext_UnbindImageLib();
        Ext_UnbindBarcodeLib();
    }
    Log_Close(otherThreadsKilled);
    Ext_ReportDetach();
    if (!otherThreadsKilled)
        Ext_UnbindQualityLib();
}

} // namespace
} // namespace dov::usb

namespace dov::platform {

bool OnAttach() noexcept {
    try {
        usb::Attach();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void OnDetach(bool otherThreadsKilled) noexcept {
    try {
        usb::Detach(otherThreadsKilled);
    } catch (const std::exception&) {
        // There is nobody left to tell.
    }
}

} // namespace dov::platform
