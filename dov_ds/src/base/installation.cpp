#include "base/installation.h"

#include "base/text.h"
#include "platform/paths.h"

namespace dov::ds {

namespace fs = std::filesystem;

fs::path OwnFolder() {
    const fs::path file = platform::OwnModulePath();
    return LowerCase(platform::NarrowFromPath(file.filename())) == "dov_ds.ds" ? file.parent_path()
                                                                               : fs::path();
}

fs::path SettingsFile() {
    const fs::path folder = OwnFolder();
    return folder.empty() ? folder : folder / "dov_ds.ini";
}

BoundLibrary::BoundLibrary(std::string_view name,
                           bool (*isRecentEnough)(const platform::FileVersion&), Site site)
    : site_(site) {
    const fs::path folder = OwnFolder();
    if (folder.empty())
        throw CExceptionGeneric(EXGEN_LIBLOAD, site);
    // By bare name, so that a process has one instance of the library however many use it.
    platform::SetModuleSearchFolder(folder);
    module_ = platform::Module::Load(platform::LibraryFileName(name));
    if (!module_ || !isRecentEnough(module_.Version().value_or(platform::FileVersion{})))
        throw CExceptionGeneric(EXGEN_LIBLOAD, site);
}

} // namespace dov::ds
