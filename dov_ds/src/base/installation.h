// What lies beside the source: its settings file and the libraries that it loads.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/exceptions.h"
#include "platform/module.h"

namespace dov::ds {

// Empty when the source is installed under another name than dov_ds.ds: it then has no settings,
// no log, no version and no libraries.
std::filesystem::path OwnFolder();

// dov_ds.ini; empty without a folder.
std::filesystem::path SettingsFile();

// A library that the source binds by name. Whatever fails here raises EXGEN_LIBLOAD.
class BoundLibrary {
public:
    [[nodiscard]] std::filesystem::path Folder() const { return module_.Path().parent_path(); }

protected:
    // `isRecentEnough` judges the library's file version.
    BoundLibrary(std::string_view name, bool (*isRecentEnough)(const platform::FileVersion&),
                 Site site);

    template <class Function>
    [[nodiscard]] Function Bind(const char* name) const {
        const auto function = module_.Symbol<Function>(name);
        if (function == nullptr)
            throw CExceptionGeneric(EXGEN_LIBLOAD, site_);
        return function;
    }

private:
    Site site_;
    platform::Module module_;
};

// In a BoundLibrary: a member that calls the library's function of the same name. The argument
// is a name, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define DOV_BOUND(function)                                                                        \
    const decltype(&::function) function = Bind<decltype(&::function)>(#function)
// NOLINTEND(bugprone-macro-parentheses)

} // namespace dov::ds
