#pragma once

#include "print/repertoire.h"

namespace dov::fonts {

/// Trains the font from fixed seeds. `effort` scales the number of examples; the committed set was
/// made with 1.
ocr::Font TrainFont(const Repertoire& font, double effort);

} // namespace dov::fonts
