// Settings files, read by the rules of Windows' private profiles on every system: names ignore
// case, the first of two equal keys wins, and blanks and a pair of quotes around a value are
// dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace dov::platform {

// Each question reads the file anew. A missing file, section or key gives the fallback.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // In the system's narrow encoding (see paths.h).
    [[nodiscard]] std::string Text(const std::string& section, const std::string& key,
                                   const std::string& fallback = {}) const;

    // The number that the value begins with, decimal or "0x" hexadecimal; 0 when it begins with
    // none.
    [[nodiscard]] int32_t Integer(const std::string& section, const std::string& key,
                                  int32_t fallback) const;

private:
    std::filesystem::path path_;
};

} // namespace dov::platform
