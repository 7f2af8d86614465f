#include "platform/ini_file.h"

#include "platform/paths.h"

#include <windows.h>

namespace dov::platform {
namespace {

std::wstring Wide(const std::string& text) {
    return PathFromNarrow(text).native();
}

} // namespace

std::string IniFile::Text(const std::string& section, const std::string& key,
                          const std::string& fallback) const {
    constexpr DWORD kLongestValue = 32767;
    std::wstring value(kLongestValue, L'\0');
    value.resize(GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(),
                                          Wide(fallback).c_str(), value.data(), kLongestValue,
                                          path_.c_str()));
    return NarrowFromPath(value);
}

int32_t IniFile::Integer(const std::string& section, const std::string& key,
                         int32_t fallback) const {
    return static_cast<int32_t>(
        GetPrivateProfileIntW(Wide(section).c_str(), Wide(key).c_str(), fallback, path_.c_str()));
}

} // namespace dov::platform
