#include "platform/ini_file.h"

#include <ini.h>
#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

namespace dov::platform {
namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view Unquoted(std::string_view text) {
    const bool quoted = text.size() >= 2 && text.front() == text.back() &&
                        (text.front() == '"' || text.front() == '\'');
    return quoted ? text.substr(1, text.size() - 2) : text;
}

// inih cuts a line at 200 characters and a value at a semicolon, and joins indented lines; Windows
// does none of that. So inih is shown each line only up to its "=", and the value is kept here.
struct Search {
    std::ifstream file;
    const std::string& section;
    const std::string& key;
    std::string valueOfLine = {};
    std::optional<std::string> found = {};

    static char* NextLine(char* buffer, int capacity, void* self) {
        auto& search = *static_cast<Search*>(self);
        std::string line;
        if (search.found || !std::getline(search.file, line))
            return nullptr;
        std::string_view head = Trimmed(line);
        search.valueOfLine.clear();
        if (const size_t equals = head.find('='); equals != std::string_view::npos) {
            search.valueOfLine = Unquoted(Trimmed(head.substr(equals + 1)));
            head = head.substr(0, equals + 1);
        }
        buffer[head.copy(buffer, static_cast<size_t>(capacity) - 1)] = '\0';
        return buffer;
    }

    static int OnKey(void* self, const char* section, const char* key, const char* /*value*/) {
        auto& search = *static_cast<Search*>(self);
        if (strcasecmp(section, search.section.c_str()) == 0 &&
            strcasecmp(key, search.key.c_str()) == 0)
            search.found = search.valueOfLine;
        return 1;
    }
};

} // namespace

std::string IniFile::Text(const std::string& section, const std::string& key,
                          const std::string& fallback) const {
    Search search{std::ifstream(path_), section, key};
    ini_parse_stream(Search::NextLine, &search, Search::OnKey, &search);
    return search.found.value_or(fallback);
}

int32_t IniFile::Integer(const std::string& section, const std::string& key,
                         int32_t fallback) const {
    const std::string text = Text(section, key);
    if (text.empty())
        return fallback;
    const int base = text.starts_with("0x") ? 16 : 10;
    return static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, base));
}

} // namespace dov::platform
