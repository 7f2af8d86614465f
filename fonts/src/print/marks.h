// Ink that is not print, and lines where the print is missing.
#pragma once

#include "print/plane.h"
#include "print/random.h"

namespace dov::fonts {

struct Point {
    float x = 0;
    float y = 0;
};

// `ink` holds each pixel's cover, from 0 to 1.

void DrawSpeck(Plane<float>& ink, Point centre, Random& random);
void DrawScratch(Plane<float>& ink, Point through, Random& random);
void DrawPenStroke(Plane<float>& ink, Point start, float length, Random& random);
// A line without ink along the print, `slope` pixels down for each across, as a worn print head
// or a dirty sensor element leaves.
void DrawStreak(Plane<float>& ink, Point start, float length, float slope, Random& random);

// Something handwritten or blotted, about the size of a character.
void DrawScribble(Plane<float>& ink, Point centre, Random& random);

} // namespace dov::fonts
