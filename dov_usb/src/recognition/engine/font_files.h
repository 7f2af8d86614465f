// Finding and loading font files.
#pragma once

#include "recognition/engine/engine.h"

#include <filesystem>

namespace dov::ocr {

struct FontSetFile {
    std::filesystem::path path;
    unsigned number = 0; // From the two characters before the name's last dot.
};

// The font folder that lies beside a library or program.
std::filesystem::path Ocr_MakeFontFolder(const std::filesystem::path& moduleFile);

// The folder's "*.en" file with the highest number above 0; among equals, the first by name.
std::optional<FontSetFile> Ocr_FindNewestFontFile(const std::filesystem::path& folder);

// Adds the fonts of one file, of the files that a name with `*` or `?` matches, or, when the path
// ends with a separator, of all the folder's "*.en" files. False when no font was added or a file
// cannot be opened; the fonts added until then stay.
bool Ocr_LoadFonts(Engine& engine, const std::filesystem::path& path);

} // namespace dov::ocr
