// What printing, handling and scanning do to a line. Lengths are in pixels at 200 dpi.
#pragma once

#include "print/random.h"

namespace dov::fonts {

// The defaults are perfect print on a good scanner.
struct Wear {
    // The press
    bool anyCut = false; // Otherwise the standard cut of each character.
    float scaleAcross = 1;
    float scaleDown = 1;
    float spacing = 1;   // Times the typeface's pitch. Real E13B lines are often set closer.
    float slant = 0;     // Across, for each pixel down.
    float wobble = 0;    // Deviation of each character from its place.
    float bending = 0;   // Deviation of the smooth distortion within a character.
    float spread = 0;    // Added to each side of a stroke; a thin stroke is 2.6 wide.
    float roughness = 0; // Deviation of the outline.
    float voids = 0;     // 0 to 1: how much of the ink failed to take.

    // Handling: how many of each there are, for each character
    float specks = 0;
    float scratches = 0;  // Lines without ink.
    float penStrokes = 0; // Short ones, on or beside a character.
    float signatures = 0; // Long ones, from above the line.
    float streaks = 0;    // Lines without ink along the whole line, for each line.

    // The scanner
    float skew = 0; // In radians.
    float blurAcross = 0.5F;
    float blurDown = 0.5F;
    float paper = 230;
    float ink = 30;
    float pattern = 0;   // Deviation of the paper's own print, in grey levels.
    float noise = 0;     // Deviation, in grey levels.
    float threshold = 0; // Above 0: black and white, cut this far from paper to ink.
};

// Print in everyday condition on a grey scan, on which the fonts are held to their goals.
Wear MildWear(Random& random);

// Anything from clean to barely legible; half of it in black and white.
Wear HardWear(Random& random);

// Hard wear, and the print that real cheques show besides: lines a quarter smaller or larger,
// stretched or squeezed across by up to 15%, strokes up to a pixel thinner or thicker, white
// streaks along the line, and cheques fed up to 5 degrees askew.
Wear RealPrint(Random& random);

} // namespace dov::fonts
