#pragma once

#include "print/repertoire.h"

namespace dov::fonts {

// What the committed set was trained on.
inline constexpr size_t kExamplesPerFont = 3'000'000;

// Trains the font from fixed seeds.
ocr::Font TrainFont(const Repertoire& font, size_t examples);

} // namespace dov::fonts
