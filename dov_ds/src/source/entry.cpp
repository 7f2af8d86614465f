// The library's life and its one export.
#include <twain.h>

#include "base/installation.h"
#include "base/log.h"
#include "platform/export.h"
#include "platform/ini_file.h"
#include "platform/module_hooks.h"
#include "platform/paths.h"
#include "source/data_source.h"

namespace dov::ds {
namespace {

void InitLogFromIni() {
    const std::filesystem::path temporary = platform::TemporaryFolder();
    const platform::IniFile settings(SettingsFile());
    if (settings.path().empty() || temporary.empty() || settings.Integer("DEBUG", "LEVEL", 0) == 0)
        return;
    const std::string file =
        settings.Text("DEBUG", "LOGFILE", platform::NarrowFromPath(temporary / "dov_ds.log"));
    Log().OpenFile(platform::PathFromNarrow(file), settings.Integer("DEBUG", "OVERWRITE", 0) != 0);
}

// From attach to detach. Not a static object, because it must not always be destroyed.
constinit CDataSource* source = nullptr;

} // namespace
} // namespace dov::ds

bool dov::platform::OnAttach() noexcept {
    ds::IgnoringFailure(ds::Module::DataSource, [] {
        ds::InitLogFromIni();
        ds::source = new ds::CDataSource; // NOLINT(bugprone-unhandled-exception-at-new): caught
    });
    return ds::source != nullptr;
}

void dov::platform::OnDetach(bool otherThreadsKilled) noexcept {
    // A killed worker may hold any lock, and the system is about to close the reader anyway.
    if (!otherThreadsKilled)
        delete ds::source;
    ds::source = nullptr;
}

extern "C" DOV_DEF_EXPORT TW_UINT16 TW_CALL DS_Entry(TW_IDENTITY* origin, TW_UINT32 dg,
                                                     TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    using dov::ds::source;
    return source != nullptr ? source->Serve({origin, dg, dat, msg, data}) : TWRC_FAILURE;
}
