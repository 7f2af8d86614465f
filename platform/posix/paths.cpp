#include "platform/paths.h"

namespace dov::platform {

namespace fs = std::filesystem;

fs::path PathFromNarrow(std::string_view text) {
    return text;
}

std::string NarrowFromPath(const fs::path& path) {
    return path.native();
}

std::optional<std::string> NarrowFromUtf16(std::u16string_view text) {
    try {
        return fs::path(text).native();
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

fs::path TemporaryFolder() {
    std::error_code ignored;
    return fs::temp_directory_path(ignored);
}

fs::path WindowsFolder() {
    return {};
}

fs::path DriveCFolder(std::string_view name) {
    return TemporaryFolder() / name;
}

File OpenFile(const fs::path& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

} // namespace dov::platform
