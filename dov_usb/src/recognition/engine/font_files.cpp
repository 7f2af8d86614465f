/*
 * Lists the files of a folder whose names fit a pattern and feeds their contents through the font
 * parser into an engine. Names are folded to lower case before they are matched, sorted or
 * searched for a number, so patterns must be in lower case too.
 */
#include "recognition/engine/font_files.h"

#include "recognition/engine/font_record.h"

#include <fstream>

namespace dov::ocr {
namespace {

namespace fs = std::filesystem;

constexpr std::u8string_view kFontFiles = u8"*.en";

// Windows ignores the case of file names, both in matching and in ordering them.
std::u8string FoldedName(const fs::path& path) {
    std::u8string name = path.filename().u8string();
    for (char8_t& c : name) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char8_t>(c - 'A' + 'a') : c;
    }
    return name;
}

// A star first stands for nothing, then swallows the name byte by byte: with "*.en" and "a.en",
// ".en" fails on "a.en" but fits once the "a" is swallowed. A question mark takes one UTF-8 byte,
// not one character.
bool Matches(std::u8string_view pattern, std::u8string_view name) {
    if (pattern.empty() || (name.empty() && pattern[0] != '*')) {
        return pattern.empty() && name.empty();
    }
    if (pattern[0] == '*') {
        return Matches(pattern.substr(1), name) ||
               (!name.empty() && Matches(pattern, name.substr(1)));
    }
    return (pattern[0] == '?' || pattern[0] == name[0]) &&
           Matches(pattern.substr(1), name.substr(1));
}

std::vector<fs::path> MatchingFiles(const fs::path& folder, std::u8string_view pattern) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (Matches(pattern, FoldedName(entry->path())) && !entry->is_directory(ignored)) {
            files.push_back(entry->path());
        }
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return FoldedName(a) < FoldedName(b); });
    return files;
}

// Reads up to two digits just before the last dot: "set07.en" gives 7, "set123.en" gives 23, and
// "a5.en" gives 0 because reading starts at the "a". The name must have a dot, which the "*.en"
// pattern ensures.
unsigned FontSetNumber(const fs::path& file) {
    const std::u8string name = FoldedName(file);
    const size_t dot = name.rfind('.');
    if (dot < 2) {
        return 0;
    }
    unsigned number = 0;
    for (size_t i = dot - 2; name[i] >= '0' && name[i] <= '9'; ++i) {
        number = number * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return number;
}

} // namespace

fs::path Ocr_MakeFontFolder(const fs::path& moduleFile) {
    // The empty last part leaves a trailing separator, which makes Ocr_LoadFonts take the whole
    // folder.
    return moduleFile.parent_path() / "DovFont" / "";
}

std::optional<FontSetFile> Ocr_FindNewestFontFile(const fs::path& folder) {
    std::optional<FontSetFile> newest;
    for (const fs::path& file : MatchingFiles(folder, kFontFiles)) {
        const unsigned number = FontSetNumber(file);
        if (number > (newest ? newest->number : 0)) {
            newest = {file, number};
        }
    }
    return newest;
}

bool Ocr_LoadFonts(Engine& engine, const fs::path& path) {
    if (path.empty()) {
        return false;
    }
    const std::u8string pattern =
        path.has_filename() ? FoldedName(path) : std::u8string(kFontFiles);
    bool added = false;
    for (const fs::path& file : MatchingFiles(path.parent_path(), pattern)) {
        std::error_code error;
        const uintmax_t size = fs::file_size(file, error);
        std::ifstream stream(file, std::ios::binary);
        // A failed size query returns the largest number, so this test must come before the buffer
        // is made.
        if (error || !stream) {
            return false;
        }
        // In one read: a font set is megabytes, which byte by byte takes a noticeable time.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<size_t>(stream.gcount()));
        for (Font& font : ParseFontFile(bytes)) {
            // The call stands first, since a true value on its left would skip adding the font.
            added = Ocr_AddFont(engine, std::move(font)) || added;
        }
    }
    return added;
}

} // namespace dov::ocr
