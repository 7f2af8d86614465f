#pragma once

#include "recognition/engine/font.h"

namespace dov::fonts {

// A record of a font file, in the host's byte order. Throws when a layer outgrows its chunk.
std::string FontRecord(const ocr::Font& font);

} // namespace dov::fonts
