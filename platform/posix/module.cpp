#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <climits>
#include <mutex>

// An ELF file has no version resource: cmake/Dov.cmake gives each module this symbol instead.
extern "C" __attribute__((weak, visibility("default"))) const uint16_t dov_file_version[4];

namespace dov::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSourceManager = "libtwaindsm.so";

constinit std::mutex searchFolderLock;
// A plain array, so that it is there for the static objects of whichever library links this file.
constinit std::array<char, PATH_MAX> searchFolder{};

fs::path SearchFolder() {
    const std::lock_guard lock(searchFolderLock);
    return searchFolder.data();
}

fs::path ProgramPath() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
}

const link_map* MapAt(const void* address) {
    Dl_info info{};
    void* map = nullptr;
    dladdr1(address, &info, &map, RTLD_DL_LINKMAP);
    return static_cast<const link_map*>(map);
}

const link_map* MapOf(void* handle) {
    link_map* map = nullptr;
    if (handle != nullptr)
        dlinfo(handle, RTLD_DI_LINKMAP, &map);
    return map;
}

const link_map* OwnMap() {
    return MapAt(&searchFolder);
}

fs::path PathOf(const link_map* map) {
    if (map == nullptr)
        return {};
    if (*map->l_name == '\0')
        return ProgramPath();
    std::error_code ignored;
    return fs::absolute(map->l_name, ignored).lexically_normal();
}

// A symbol is also looked for in a module's dependencies, whose versions are not its own.
std::optional<FileVersion> VersionOf(const link_map* map, const uint16_t* parts) {
    if (parts == nullptr || MapAt(parts) != map)
        return std::nullopt;
    return FileVersion{parts[0], parts[1], parts[2], parts[3]};
}

void* Open(const fs::path& file, int flags = 0) {
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | flags);
}

} // namespace

Module::Module(void* handle) {
    if (handle != nullptr)
        handle_.reset(handle, dlclose);
}

Module Module::Load(const fs::path& file) {
    if (file.empty())
        return {};
    if (!file.has_parent_path()) {
        if (Module loaded = FindLoaded(file))
            return loaded;
        for (const fs::path& folder : {ProgramPath().parent_path(), SearchFolder()}) {
            if (void* handle = folder.empty() ? nullptr : Open(folder / file))
                return Module(handle);
        }
    }
    return Module(Open(file));
}

Module Module::FindLoaded(const fs::path& fileName) {
    return Module(Open(fileName, RTLD_NOLOAD));
}

void* Module::Address(const char* name) const {
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

fs::path Module::Path() const {
    return PathOf(MapOf(handle_.get()));
}

std::optional<FileVersion> Module::Version() const {
    return VersionOf(MapOf(handle_.get()), Symbol<const uint16_t*>("dov_file_version"));
}

std::string LibraryFileName(std::string_view name) {
    return "lib" + std::string(name) + ".so";
}

std::string ProgramFileName(std::string_view name) {
    return std::string(name);
}

void SetModuleSearchFolder(const fs::path& folder) {
    const std::lock_guard lock(searchFolderLock);
    searchFolder.fill(0);
    folder.native().copy(searchFolder.data(), searchFolder.size() - 1);
}

fs::path OwnModulePath() {
    return PathOf(OwnMap());
}

std::optional<FileVersion> OwnModuleVersion() {
    return VersionOf(OwnMap(), dov_file_version);
}

Module HoldOwnModuleForThreads() {
    return {};
}

Module LoadSourceManager() {
    fs::path file = kSourceManager;
    dl_iterate_phdr(
        [](dl_phdr_info* loaded, size_t /*size*/, void* found) {
            // A version may follow the name.
            if (!fs::path(loaded->dlpi_name).filename().native().starts_with(kSourceManager))
                return 0;
            *static_cast<fs::path*>(found) = loaded->dlpi_name;
            return 1;
        },
        &file);
    return Module::Load(file);
}

} // namespace dov::platform
