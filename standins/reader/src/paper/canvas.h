// Draws on a page as it looks under one light.
#pragma once

#include "dov_sim_paper.h"
#include "paper/light.h"

namespace dov::sim {

struct Point {
    double x, y;
};

class Canvas {
public:
    // What is drawn at (0, 0) appears at (left, top) of the grey page.
    Canvas(Image& page, Light light, int left = 0, int top = 0)
        : page_(page), light_(light), left_(left), top_(top) {}

    void Fill(Frame frame, Ink ink);
    void Outline(Frame frame, int thickness, Ink ink);
    void Line(Point from, Point to, double thickness, Ink ink);
    // `coverage` is grey: 255 where the ink is solid.
    void Stamp(int x, int y, const Image& coverage, Ink ink);

private:
    void Blend(int x, int y, int level, int coverage);

    Image& page_;
    Light light_;
    int left_;
    int top_;
};

Image PlainImage(int width, int height, uint8_t level);

} // namespace dov::sim
