#include "platform/paths.h"

#include <windows.h>

#include <array>

namespace dov::platform {

namespace fs = std::filesystem;

namespace {

std::string Narrow(std::wstring_view text) {
    const auto convert = [&](char* out, size_t capacity) {
        return static_cast<size_t>(
            WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out,
                                static_cast<int>(capacity), nullptr, nullptr));
    };
    std::string narrow(convert(nullptr, 0), '\0');
    convert(narrow.data(), narrow.size());
    return narrow;
}

using FolderBuffer = std::array<wchar_t, MAX_PATH + 1>;

fs::path FolderIn(const FolderBuffer& buffer, size_t length) {
    return std::wstring_view(buffer.data(), length < buffer.size() ? length : 0);
}

} // namespace

fs::path PathFromNarrow(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    const auto size = static_cast<int>(text.size());
    wide.resize(
        static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size)));
    return wide;
}

std::string NarrowFromPath(const fs::path& path) {
    return Narrow(path.native());
}

std::optional<std::string> NarrowFromUtf16(std::u16string_view text) {
    std::string narrow = Narrow(std::wstring(text.begin(), text.end()));
    if (narrow.empty() && !text.empty())
        return std::nullopt;
    return narrow;
}

fs::path TemporaryFolder() {
    FolderBuffer buffer{};
    return FolderIn(buffer, GetTempPathW(MAX_PATH + 1, buffer.data()));
}

fs::path WindowsFolder() {
    FolderBuffer buffer{};
    return FolderIn(buffer, GetWindowsDirectoryW(buffer.data(), MAX_PATH + 1));
}

fs::path DriveCFolder(std::string_view name) {
    return L"c:\\" / PathFromNarrow(name);
}

File OpenFile(const fs::path& path, const char* mode) {
    return File(_wfopen(path.c_str(), PathFromNarrow(mode).c_str()));
}

} // namespace dov::platform
