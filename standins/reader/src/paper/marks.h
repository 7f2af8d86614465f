#pragma once

#include "paper/canvas.h"

namespace dov::sim {

// The row of blocks along the top edge from which `Identify` tells the page.
void DrawMarks(Canvas& canvas, int pageWidth, PageIdentity identity);

} // namespace dov::sim
