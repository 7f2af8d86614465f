// From ink to character boxes.
#pragma once

#include "recognition/engine/bit_image.h"
#include "recognition/engine/box.h"

namespace dov::ocr {

inline constexpr size_t kMaxBoxes = 256;

// Cuts the ink into at most `kMaxBoxes` boxes, deleted ones included. Erases the document's
// leading edge from `bits`.
Boxes Ocr_Segment(BitImage& bits, CellSize cell);

// The steps of `Ocr_Segment` before refinement, which knows nothing of the cell: the leading edge
// erased, the ink cut into regions, sorted, and those in row 0 left out.
Boxes Ocr_CutBoxes(BitImage& bits);

// The last step of `Ocr_Segment`: joins the pieces of a character, trims what outgrows the cell
// and deletes what is too large or holds too little ink.
void Ocr_RefineBoxes(const BitImage& bits, Boxes& boxes, CellSize cell);

// Deletes the boxes that lie on no line of text, and returns the number of lines. A line takes
// two boxes; without any, nothing is deleted.
int Ocr_FitBoxes(Boxes& boxes, CellSize cell);

} // namespace dov::ocr
