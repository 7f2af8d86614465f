/*
 * Draws random pen marks and gaps into a plane of ink, where 0 is bare and 1 is full. Each mark is
 * a row of round dabs: the pen only raises a pixel and the eraser only lowers it, so a gap removes
 * just the ink that was drawn before it. Dabs are clipped to the plane, so marks may run over its
 * edges. The shapes come from the caller's Random, and adding or reordering draws changes the
 * marks that follow.
 */
#include "print/marks.h"

#include <cmath>
#include <numbers>

namespace dov::fonts {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Pixels between dabs, close enough for them to join into a line. A length of 10 gives 16 dabs.
constexpr float kStep = 0.6F;

enum class Tool { Pen, Eraser };

void Dab(Plane<float>& ink, Point centre, float radius, Tool tool = Tool::Pen) {
    const int right = std::min(static_cast<int>(centre.x + radius + 1), ink.width - 1);
    const int bottom = std::min(static_cast<int>(centre.y + radius + 1), ink.height - 1);
    for (int y = std::max(static_cast<int>(centre.y - radius), 0); y <= bottom; ++y) {
        for (int x = std::max(static_cast<int>(centre.x - radius), 0); x <= right; ++x) {
            const float dx = static_cast<float>(x) - centre.x;
            const float dy = static_cast<float>(y) - centre.y;
            // A soft edge one pixel wide: for radius 1 the cover is 1 at distance 0.5, 0.5 at 1
            // and 0 from 1.5 on.
            const float cover =
                std::clamp(radius + 0.5F - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F);
            float& value = ink.at(x, y);
            value = tool == Tool::Pen ? std::max(value, cover) : std::min(value, 1 - cover);
        }
    }
}

Point Along(Point from, float heading, float distance) {
    return {from.x + distance * std::cos(heading), from.y + distance * std::sin(heading)};
}

// A Bezier curve through random points of a rectangle.
void DrawCurl(Plane<float>& ink, Point centre, Point reach, float radius, Random& random) {
    constexpr int kSteps = 100;
    std::vector<Point> controls(2 + random.below(6));
    const float beyond = controls.size() > 3 ? 1.8F : 1; // The curve stays far inside its controls.
    for (Point& control : controls) {
        control = {centre.x + reach.x * random.uniform(-beyond, beyond),
                   centre.y + reach.y * random.uniform(-beyond, beyond)};
    }
    std::vector<Point> points;
    for (int step = 0; step <= kSteps; ++step) {
        const float t = static_cast<float>(step) / kSteps;
        // De Casteljau's scheme: each pass blends neighbours and drops the last point, until one
        // is left, the curve's point at t. Ascending i matters, since points[i + 1] must still
        // hold its old value.
        for (points = controls; points.size() > 1; points.pop_back()) {
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                points[i] = {points[i].x + t * (points[i + 1].x - points[i].x),
                             points[i].y + t * (points[i + 1].y - points[i].y)};
            }
        }
        Dab(ink, points[0], radius);
    }
}

} // namespace

void DrawSpeck(Plane<float>& ink, Point centre, Random& random) {
    // The cube favours small specks: a draw of 0.5 gives a radius of about 0.51, while the largest
    // is 2.
    const float size = random.uniform(0, 1);
    Dab(ink, centre, 0.3F + 1.7F * size * size * size);
}

void DrawScratch(Plane<float>& ink, Point through, Random& random) {
    constexpr int kStepsEachWay = 30;
    // Folds and dead sensor elements run square to the line.
    const float heading = random.chance(0.6F) ? kPi / 2 * static_cast<float>(random.below(2))
                                              : random.uniform(0, kPi);
    const float radius = random.uniform(0.4F, 1.4F);
    for (int step = -kStepsEachWay; step <= kStepsEachWay; ++step) {
        Dab(ink, Along(through, heading, kStep * static_cast<float>(step)), radius, Tool::Eraser);
    }
}

void DrawPenStroke(Plane<float>& ink, Point start, float length, Random& random) {
    const float radius = random.uniform(0.5F, 1.8F);
    float heading = random.uniform(0, 2 * kPi);
    float turn = random.normal(0, 0.03F);
    for (int step = 0; step < static_cast<int>(length / kStep); ++step) {
        Dab(ink, start, radius);
        start = Along(start, heading, kStep);
        heading += turn;
        // The factor pulls the turn back towards zero, so the stroke bends smoothly and does not
        // wind ever tighter.
        turn = 0.98F * turn + random.normal(0, 0.008F);
    }
}

void DrawStreak(Plane<float>& ink, Point start, float length, float slope, Random& random) {
    const float radius = random.uniform(0.3F, 1.1F);
    // The slope becomes an angle, so length is measured along the streak, which runs towards
    // greater x.
    const float heading = std::atan(slope);
    for (int step = 0; step < static_cast<int>(length / kStep); ++step) {
        Dab(ink, Along(start, heading, kStep * static_cast<float>(step)), radius, Tool::Eraser);
    }
}

void DrawScribble(Plane<float>& ink, Point centre, Random& random) {
    // Half the width and half the height, shared with the radius by all curls of one scribble.
    const Point reach{random.uniform(4, 10), random.uniform(7, 13)};
    const float radius = random.chance(0.15F) ? random.uniform(2, 4) : random.uniform(0.7F, 2);
    for (size_t curls = 1 + random.below(3); curls > 0; --curls) {
        DrawCurl(ink, centre, reach, radius, random);
    }
}

} // namespace dov::fonts
