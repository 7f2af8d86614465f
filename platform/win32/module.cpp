#include "platform/module.h"

#include "platform/paths.h"

#include <windows.h>

#include <vector>

namespace dov::platform {
namespace {

namespace fs = std::filesystem;

HMODULE OwnHandle() {
    static const char anchor = 0;
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       &anchor, &module);
    return module;
}

fs::path PathOf(HMODULE module) {
    constexpr DWORD kLongestPath = 32768;
    std::wstring path(kLongestPath, L'\0');
    path.resize(module != nullptr ? GetModuleFileNameW(module, path.data(), kLongestPath) : 0);
    return path;
}

std::optional<FileVersion> VersionOf(const fs::path& file) {
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::vector<std::byte> block(size);
    void* root = nullptr;
    UINT rootSize = 0;
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, block.data()) ||
        !VerQueryValueW(block.data(), L"\\", &root, &rootSize) ||
        rootSize < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(root);
    return FileVersion{HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS),
                       HIWORD(info.dwFileVersionLS), LOWORD(info.dwFileVersionLS)};
}

} // namespace

Module::Module(void* handle) {
    if (handle != nullptr)
        handle_.reset(handle, [](void* module) { FreeLibrary(static_cast<HMODULE>(module)); });
}

Module Module::Load(const fs::path& file) {
    // A library given by its path finds its own dependencies beside itself.
    const DWORD flags = file.is_absolute() ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
    return Module(LoadLibraryExW(fs::path(file).make_preferred().c_str(), nullptr, flags));
}

Module Module::FindLoaded(const fs::path& fileName) {
    HMODULE module = nullptr;
    GetModuleHandleExW(0, fileName.c_str(), &module);
    return Module(module);
}

void* Module::Address(const char* name) const {
    if (!handle_)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_.get()), name));
}

fs::path Module::Path() const {
    return PathOf(static_cast<HMODULE>(handle_.get()));
}

std::optional<FileVersion> Module::Version() const {
    return VersionOf(Path());
}

std::string LibraryFileName(std::string_view name) {
    return std::string(name) + ".dll";
}

std::string ProgramFileName(std::string_view name) {
    return std::string(name) + ".exe";
}

void SetModuleSearchFolder(const fs::path& folder) {
    SetDllDirectoryW(folder.c_str());
}

fs::path OwnModulePath() {
    return PathOf(OwnHandle());
}

std::optional<FileVersion> OwnModuleVersion() {
    return VersionOf(OwnModulePath());
}

Module HoldOwnModuleForThreads() {
    return Module::FindLoaded(OwnModulePath());
}

Module LoadSourceManager() {
    return Module::Load(WindowsFolder() / "TWAIN_32.dll");
}

} // namespace dov::platform
