// The time that the engine takes to read one printed line, against libjpeg on a page of the same
// paper. The recognition bench prints the page; the 32-bit Windows build, which has no font
// printer, reads it from the file that the recognition bench leaves.
#pragma once

#include "print/plane.h"
#include "recognition/engine/engine.h"
#include "support/goals.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace dov::bench {

inline constexpr const char* kTimedLine = "<001234<:123456789:0123=456789<;00012500";
inline constexpr const char* kTimedPageFile = "timed_line_page.pgm";

// The page's top strip holds the timed line, in E13B.
void HoldLineSpeed(ocr::Engine& engine, const fonts::Plane<uint8_t>& page, test::Goals& goals);

// As a binary PGM file, which other programs show.
void SavePage(const fonts::Plane<uint8_t>& page, const std::filesystem::path& path);
std::optional<fonts::Plane<uint8_t>> LoadPage(const std::filesystem::path& path);

} // namespace dov::bench
