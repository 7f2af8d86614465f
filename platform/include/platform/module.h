// Loadable modules: DLLs on Windows, shared objects on Linux.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dov::platform {

struct FileVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;

    [[nodiscard]] uint32_t highWord() const { return uint32_t{major} << 16 | minor; }
    [[nodiscard]] uint32_t lowWord() const { return uint32_t{build} << 16 | revision; }

    auto operator<=>(const FileVersion&) const = default;
};

// A counted reference to a loaded module, or to none. The module stays loaded while a copy lives.
class Module {
public:
    Module() = default;

    // A bare file name is looked for among the loaded modules, beside the program, in the folder
    // given to SetModuleSearchFolder, and then where the system keeps its libraries.
    static Module Load(const std::filesystem::path& file);

    // The module of this bare file name, if the process has loaded it already.
    static Module FindLoaded(const std::filesystem::path& fileName);

    explicit operator bool() const { return handle_ != nullptr; }

    // Null when there is no such export. `Pointer` is typically `decltype(&Function)`.
    template <typename Pointer>
    [[nodiscard]] Pointer Symbol(const char* name) const {
        return reinterpret_cast<Pointer>(Address(name));
    }

    template <typename Pointer>
    bool Resolve(const char* name, Pointer& pointer) const {
        pointer = Symbol<Pointer>(name);
        return pointer != nullptr;
    }

    [[nodiscard]] std::filesystem::path Path() const;
    [[nodiscard]] std::optional<FileVersion> Version() const;

private:
    explicit Module(void* handle);
    [[nodiscard]] void* Address(const char* name) const;

    std::shared_ptr<void> handle_;
};

// "dov_usb" gives "dov_usb.dll" on Windows and "libdov_usb.so" on Linux.
std::string LibraryFileName(std::string_view name);

// "dov_scan" gives "dov_scan.exe" on Windows.
std::string ProgramFileName(std::string_view name);

void SetModuleSearchFolder(const std::filesystem::path& folder);

// The library or program that the calling code is linked into.
std::filesystem::path OwnModulePath();
std::optional<FileVersion> OwnModuleVersion();

// To be kept while a library's threads run. Windows cannot join a thread while it unloads a
// library, so there this keeps the library loaded. Linux can, and gets no reference.
Module HoldOwnModuleForThreads();

// The TWAIN source manager: TWAIN_32.dll of the Windows folder; on Linux the libtwaindsm.so that
// the process has loaded, from wherever, or else the one that Module::Load finds.
Module LoadSourceManager();

} // namespace dov::platform
