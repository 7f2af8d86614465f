/*
 * Locates this library's folder and, from a fixed order of folders, its settings file.
 */
#include "base/settings.h"

#include "platform/module.h"
#include "platform/paths.h"

namespace dov::usb {

std::filesystem::path ModuleFolder() {
    return platform::OwnModulePath().parent_path();
}

std::filesystem::path FindSettingsFile() {
    const std::filesystem::path name = "dov_dll.ini";
    for (const std::filesystem::path& folder : {platform::WindowsFolder(), ModuleFolder()}) {
        std::error_code ignored;
        // An empty folder is skipped, since joined with the name it would mean the current folder.
        if (!folder.empty() && std::filesystem::exists(folder / name, ignored))
            return folder / name;
    }
    return "." / name;
}

} // namespace dov::usb
