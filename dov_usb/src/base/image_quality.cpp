/*
 * Binds the image-quality library and turns what happens to the reader and its documents into
 * numbered events for it. Binding reads the settings, loads the library, looks up its functions
 * and starts it, and stores the result only if all of that worked. A stored module is therefore
 * the one sign that the support is on, and both the reports and the image hooks test it before
 * they use a function pointer.
 */
#include "base/image_quality.h"

#include "base/sync.h"
#include "base/values.h"
#include "gsrms.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <algorithm>

namespace dov::usb {
namespace {

struct QualityLibrary {
    platform::Module module;
    decltype(&RMSInit) init = nullptr;
    decltype(&RMSIqa) iqa = nullptr;
    decltype(&RMSIqaMem) iqaMem = nullptr;
    decltype(&RMSLog) log = nullptr;
    decltype(&RMSLogExt) logExt = nullptr;

    // All five functions are required, so code that has found the support on needs no null test
    // for each.
    bool resolve() {
        return module.Resolve("RMSLogExt", logExt) && module.Resolve("RMSLog", log) &&
               module.Resolve("RMSIqa", iqa) && module.Resolve("RMSInit", init) &&
               module.Resolve("RMSIqaMem", iqaMem);
    }
};

QualityLibrary& Binding() {
    static Immortal<QualityLibrary> library;
    return *library;
}

// Neither number is enough alone: kInventory and kIdentity share category 4 and differ in the
// second.
struct Event {
    uint32_t category;
    uint32_t number;
};
constexpr Event kDocumentFault{2, 2};
constexpr Event kInventory{4, 4};
constexpr Event kIdentity{4, 5};
constexpr Event kLibraryState{8, 9};
constexpr Event kConnection{8, 10};
constexpr Event kDocumentDone{128, 128};
constexpr Event kBatchEnd{256, 256};
constexpr Event kRejectedCodeline{512, 512};
constexpr Event kRejectedCharacters{512, 513};

// The first value of kInventory.
constexpr uint32_t kFitting = 2;
constexpr uint32_t kVersion = 3;

constexpr const char* kOwnName = "dov_usb.dll";

// The one way to the library's event function. A text that an event does not use goes out as an
// empty string, not as null.
void Report(Event event, uint32_t value1, uint32_t value2, const char* text1 = "",
            const char* text2 = "") {
    if (Ext_QualityOn())
        Binding().logExt(event.category, event.number, value1, value2, text1, text2, 0, 0);
}

platform::IniFile FindSettings(const std::filesystem::path& moduleFolder) {
    constexpr const char* kFileName = "dov_rms.ini";
    // With an error code to fill, exists answers false on a failure instead of throwing.
    std::error_code ignored;
    const bool besideLibrary = std::filesystem::exists(moduleFolder / kFileName, ignored);
    return platform::IniFile((besideLibrary ? moduleFolder : ".") / kFileName);
}

} // namespace

bool Ext_BindQualityLib(const std::filesystem::path& moduleFolder) {
    // The default lies under the library's own folder, where only who installed it can write.
    const std::filesystem::path home = moduleFolder / "RMS";
    const platform::IniFile settings = FindSettings(moduleFolder);
    const std::string folder = settings.Text("RMS", "CLIENT_PATH", platform::NarrowFromPath(home));
    // This default stays under home even when CLIENT_PATH names another folder for the library.
    const std::string ownSettings =
        settings.Text("RMS", "IQA_INI_FILE", platform::NarrowFromPath(home / "iqa.ini"));

    const auto file = platform::PathFromNarrow(folder) / platform::LibraryFileName("GSRMSDll");
    QualityLibrary library{.module = platform::Module::Load(file)};
    // The order counts: init is a null pointer until resolve has run. A return of 0 from it means
    // failure, and the binding is then left as it was.
    if (!library.module || !library.resolve() || library.init(0, ownSettings.c_str(), 0) == 0)
        return false;
    Binding() = std::move(library);
    return true;
}

// The hooks may still be called after this; they find no module and just return 1.
void Ext_UnbindQualityLib() {
    Binding() = {};
}

bool Ext_QualityOn() {
    return static_cast<bool>(Binding().module);
}

// The library's own result is dropped, so dov_glib gets 1 whatever the check says. The casts are
// there because the parameters are const and the library's are not.
int32_t GRLIB_CDECL Ext_RmsIqa(const char* frontPath, const char* rearPath) {
    if (Ext_QualityOn())
        Binding().iqa(const_cast<char*>(frontPath), const_cast<char*>(rearPath));
    return 1;
}

int32_t GRLIB_CDECL Ext_RmsIqaMem(GRLIB_IQA_BUFFER* front, GRLIB_IQA_BUFFER* rear) {
    if (Ext_QualityOn())
        Binding().iqaMem(front, rear);
    return 1;
}

// Sends two events, the state with 1 as its second value and the version as an inventory entry.
// The library must be bound by then, or both are lost.
void Ext_ReportAttach(const std::string& version) {
    Report(kLibraryState, 0, 1, kOwnName, version.c_str());
    Ext_ReportVersion("DLL", version);
}

// Has to run before Ext_UnbindQualityLib, after which no event goes out.
void Ext_ReportDetach() {
    Report(kLibraryState, 0, 0, kOwnName);
}

void Ext_ReportConnection(bool connected) {
    Report(kConnection, 0, connected);
}

void Ext_ReportVersion(const char* component, const std::string& version) {
    Report(kInventory, kVersion, 0, component, version.c_str());
}

// The unit goes into the second text and the first stays empty, whereas Ext_ReportVersion puts its
// component into the first.
void Ext_ReportFitting(const char* unit, bool fitted) {
    Report(kInventory, kFitting, fitted, "", unit);
}

void Ext_ReportIdentity(uint32_t modelCode, const std::string& serialNumber) {
    Report(kIdentity, modelCode, 0, "", serialNumber.c_str());
}

// A question mark stands for a character that was not read. The text "12?4?" gives two events,
// kRejectedCodeline with 1 and kRejectedCharacters with 2; a text without one gives none.
void Ext_ReportCodeline(std::string_view text, uint32_t codelineFlags) {
    const auto rejects = static_cast<uint32_t>(std::count(text.begin(), text.end(), '?'));
    if (rejects == 0)
        return;
    Report(kRejectedCodeline, codelineFlags, 1);
    Report(kRejectedCharacters, codelineFlags, rejects);
}

// The two events order their values differently: a finished document sends the flags and then the
// id, a fault sends the id and then the reason, without the flags.
void Ext_ReportDocumentDone(uint8_t id, uint32_t codelineFlags, FaultReason reason) {
    if (reason == FaultReason::None)
        Report(kDocumentDone, codelineFlags, id);
    else
        Report(kDocumentFault, id, Raw(reason));
}

void Ext_ReportBatchEnd(uint32_t codelineFlags, uint8_t lastId) {
    Report(kBatchEnd, codelineFlags, lastId);
}

} // namespace dov::usb
