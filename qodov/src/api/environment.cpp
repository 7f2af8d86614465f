/*
 * Holds what lasts from call to call: whether Init has succeeded, and the one open machine. Init
 * has to come first; it checks the two libraries and starts image processing. Open then creates
 * the machine and gives out its address as the handle, which GetMachine compares with the current
 * one before any use. Close and Deinit each undo one of these steps, and neither does the work of
 * the other.
 */
#include "api/environment.h"

#include "base/error.h"
#include "dov_img.h"
#include "platform/ini_file.h"
#include "platform/module.h"
#include "platform/paths.h"

namespace dov::qo {
namespace {

using platform::FileVersion;
using platform::Module;

constexpr FileVersion kOldestDeviceLibrary{5, 2, 4, 0};
constexpr FileVersion kOldestImageProcessing{2, 17, 0, 0};
constexpr size_t kLongestLogPath = 259;

void ReadSettings() {
    const platform::IniFile ini(platform::OwnModulePath().replace_filename("qodov.ini"));
    const std::filesystem::path temporary = platform::TemporaryFolder();
    // Level 0 keeps the log closed. So does a missing temporary folder, even if LOGFILE names a
    // path elsewhere.
    if (ini.Integer("DEBUG", "LEVEL", 0) == 0 || temporary.empty())
        return;
    const std::string fallback = platform::FolderPrefix(temporary) + "qodov.log";
    // A longer path is cut, not refused; a shorter one passes through substr unchanged.
    Log().Open(ini.Text("DEBUG", "LOGFILE", fallback).substr(0, kLongestLogPath));
}

void LogVersion(const std::string& library, const FileVersion& version, SourcePosition where = {}) {
    const auto message = [&] {
        return library + ".dll version: " + std::to_string(version.major) + '.' +
               std::to_string(version.minor) + '.' + std::to_string(version.build) + '.' +
               std::to_string(version.revision);
    };
    Log().WriteLine(message, where);
}

// The library must already be loaded in the process, as nothing is loaded here. A module that is
// absent and one without a version both end as DLL_NOT_FOUND, because both leave the version
// empty.
Module RequireLibrary(const std::string& library, const FileVersion& oldest) {
    Module module = Module::FindLoaded(platform::LibraryFileName(library));
    const std::optional<FileVersion> version = module ? module.Version() : std::nullopt;
    Require(version.has_value(), QD_ERR__BAD_ENVIRONMENT__DLL_NOT_FOUND);
    // Logged before the comparison, so that a library refused as too old still shows its version
    // in the log.
    LogVersion(library, *version);
    Require(*version >= oldest, QD_ERR__BAD_ENVIRONMENT__DLL_NOT_VALID);
    return module;
}

void StartImageProcessing(const std::filesystem::path& library) {
    Require(!library.empty(), QD_ERR__BAD_ENVIRONMENT__DLL_NOT_VALID);
    // Kept in a named variable because params holds only a pointer into it, which must stay valid
    // through DI_Init.
    const std::string fonts = platform::FolderPrefix(library.parent_path() / "DOVFont");
    const DI_INIT_PARAMS params{.layout = DI_INIT_LAYOUT,
                                .engines = DI_ENGINE_OCR_C | DI_ENGINE_BARCODE,
                                .fontFolder = fonts.c_str()};
    Require(DI_Init(&params) == DI_OK, QD_ERR__BAD_ENVIRONMENT__CANNOT_INIT_DLL);
}

} // namespace

CDovEnvironment::CDovEnvironment() noexcept {
    // The constructor is noexcept, so an exception leaving it would end the process. Attempt keeps
    // a failure in the settings or the log from getting that far.
    Attempt([] {
        ReadSettings();
        if (const auto version = platform::OwnModuleVersion())
            LogVersion("qodov", *version);
    });
}

// Releasing the pointer leaves the object in memory for those threads. An idle machine is
// destroyed with the other members, after this body.
CDovEnvironment::~CDovEnvironment() {
    // The process is ending in mid-run, and document threads may still be using the machine.
    if (machine_ && machine_->running())
        std::ignore = machine_.release();
    Log().Close();
}

void CDovEnvironment::Init() {
    Require(!initialised_, QD_ERR__BAD_ENVIRONMENT__INIT_ALREADY_DONE);
    RequireLibrary("dov_usb", kOldestDeviceLibrary);
    StartImageProcessing(RequireLibrary("dov_img", kOldestImageProcessing).Path());
    // Set last, so that Init can be called again after a failed check.
    initialised_ = true;
}

// dov_img stays started: the device library shares it, and a machine may still be open.
void CDovEnvironment::Deinit() {
    RequireInitialised();
    // An open machine stays in machine_. Its handle is refused from now on, and is accepted again
    // after another successful Init.
    initialised_ = false;
}

QODOV_HINST CDovEnvironment::Open(QODOV_MACHINE_INTERFACE link, QODOV_MACHINE_MODEL model,
                                  const std::string& serialNumber) {
    Require(link == QD_MI__USB, QD_ERR__BAD_VALUE__INVALID_COMMUNICATION_INTERFACE);
    RequireInitialised();
    // A second DOV_Open_Device would take the reader from under the first handle.
    Require(machine_ == nullptr, QD_ERR__OPEN_FAILURE__MACHINE_ALREADY_IN_USE);
    // If the constructor raises, machine_ stays null and Open can be tried again.
    machine_ = std::make_unique<CDovMachine>(model, serialNumber);
    return machineHandle();
}

void CDovEnvironment::Close(QODOV_HINST handle) {
    GetMachine(handle).RequireIdle();
    // Taken out of machine_ first, so that the handle is dead and a new Open is possible even when
    // closing the reader fails. A running machine has raised above and stays in place.
    const std::unique_ptr<CDovMachine> closing = std::move(machine_);
    closing->Close();
}

CDovMachine& CDovEnvironment::GetMachine(QODOV_HINST handle) {
    RequireInitialised();
    // The null test is needed because machineHandle() is itself null while no machine is open; a
    // null handle would match it and lead to a null dereference. The caller's handle is only
    // compared, not followed.
    Require(handle != nullptr && handle == machineHandle(),
            QD_ERR__BAD_VALUE__INVALID_INSTANCE_HANDLE);
    return *machine_;
}

void CDovEnvironment::RequireInitialised() const {
    Require(initialised_, QD_ERR__BAD_ENVIRONMENT__INIT_NOT_DONE);
}

QODOV_HINST CDovEnvironment::machineHandle() const {
    return reinterpret_cast<QODOV_HINST>(machine_.get());
}

} // namespace dov::qo
