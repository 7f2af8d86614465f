// From character boxes to text.
#pragma once

#include "recognition/engine/engine.h"

namespace dov::ocr {

// Whether a box is worth showing to a font. A low one passes when it is wide, as E13B's dash is.
bool IsClassifiable(const Box& box, CellSize cell);

// The text of the engine's boxes in their order, which is from the end of the line to its start.
std::string Ocr_ClassifyLine(const Engine& engine, const BitImage& bits, const Font& reference);

} // namespace dov::ocr
