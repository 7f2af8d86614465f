// The system's folders, and paths as callers spell them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dov::platform {

inline constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// Callers and settings files spell paths in the ANSI code page on Windows, where std::filesystem
// takes narrow text for UTF-8 and throws at an accented letter. Always convert with these two.
std::filesystem::path PathFromNarrow(std::string_view text);
std::string NarrowFromPath(const std::filesystem::path& path);

// The folder's narrow name, ending in a separator, ready for a file name to be appended.
std::string FolderPrefix(const std::filesystem::path& folder);

// None when the text has no spelling in the narrow encoding.
std::optional<std::string> NarrowFromUtf16(std::u16string_view text);

// Empty when the system names none.
std::filesystem::path TemporaryFolder();

// Empty on Linux.
std::filesystem::path WindowsFolder();

// "c:\name" on Windows; on Linux, that name in the temporary folder.
std::filesystem::path DriveCFolder(std::string_view name);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// std::fopen for a path; null on failure.
File OpenFile(const std::filesystem::path& path, const char* mode);

} // namespace dov::platform
