// A sheet as the scanner sees it, be it a sample or a page that was given.
#pragma once

#include "dov_sim_paper.h"
#include "paper/light.h"

namespace dov::sim {

struct SheetDots {
    double width, height; // at 200 dpi
};

SheetDots SheetSize(const Sheet& sheet);

// One side in grey, at the page's own resolution. The printer's endorsement is on the rear.
Image Illuminate(const Sheet& sheet, Side side, Light light, const std::string& endorsement);

} // namespace dov::sim
