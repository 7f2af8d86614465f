#include "page.h"

#include <algorithm>
#include <cmath>

namespace dov::img {
namespace {

constexpr int kDustSize = 5;
constexpr int kRaggedLines = 6;
constexpr double kWholeLine = 0.9;
constexpr double kLeastBackgroundShare = 0.005;
constexpr double kNegligibleSkew = 0.08;

// Ratios of the best alignment's score to the worst's. Print must be more convincing than edges,
// or a slanting stamp would tilt a straight page.
constexpr float kEdgeConfidence = 1.5F;
constexpr float kPrintConfidence = 4;

// The background is what is dark and reaches the image's border; dark print does not.
Picture PaperMask(const Picture& grey, int paperLevel) {
    const Picture mask(pixExtractBorderConnComps(grey.darkerThan(paperLevel).get(), 4));
    pixInvert(mask.get(), mask.get());
    return Picture(pixOpenBrick(nullptr, mask.get(), kDustSize, kDustSize));
}

double ShareSet(const Picture& mask) {
    float share = 0;
    pixForegroundFraction(mask.get(), &share);
    return share;
}

double MeasureSkew(const Picture& mask, float leastConfidence) {
    constexpr int kSweepReduction = 4;
    constexpr int kSearchReduction = 1;
    constexpr float kRange = 12;
    constexpr float kSweepStep = 1;
    constexpr float kPrecision = 0.02F;
    // Leptonica ignores the top and bottom rows, where the page's edges may well be.
    const Picture framed(
        pixAddBorderGeneral(mask.get(), 0, 0, mask.width() / 4, mask.width() / 4, 0));
    float correction = 0;
    float confidence = 0;
    const bool failed =
        pixFindSkewSweepAndSearch(framed.get(), &correction, &confidence, kSweepReduction,
                                  kSearchReduction, kRange, kSweepStep, kPrecision) != 0;
    return failed || confidence < leastConfidence || std::abs(correction) < kNegligibleSkew
               ? 0
               : -correction;
}

} // namespace

Page::Page(const Picture& picture, int paperLevel)
    : grey_(picture.grey()), paper_(PaperMask(grey_, paperLevel)) {}

bool Page::onBackground() const {
    return 1 - ShareSet(paper_) >= kLeastBackgroundShare;
}

Area Page::bounds() const {
    Area area = paper_.whole();
    BOX* box = nullptr;
    if (pixClipToForeground(paper_.get(), nullptr, &box) == 0 && box != nullptr)
        boxGetGeometry(box, &area.x, &area.y, &area.width, &area.height);
    boxDestroy(&box);
    return area;
}

// A line is judged against one a little further in, which lacks paper too where the sensor has
// missed a corner.
Area Page::straightBounds() const {
    const Area a = bounds();
    if (std::min(a.width, a.height) <= 2 * (kRaggedLines + 1))
        return a;
    const auto raggedLines = [&](const Area& edge, int dx, int dy) {
        const auto share = [&](int depth) {
            return ShareSet(
                paper_.cut({edge.x + depth * dx, edge.y + depth * dy, edge.width, edge.height}));
        };
        const double whole = kWholeLine * share(kRaggedLines);
        int depth = 0;
        while (depth < kRaggedLines && share(depth) < whole)
            ++depth;
        return depth + 1; // the first whole line is still a blend of paper and background
    };
    const int left = raggedLines({a.x, a.y, 1, a.height}, 1, 0);
    const int right = raggedLines({a.right() - 1, a.y, 1, a.height}, -1, 0);
    const int top = raggedLines({a.x, a.y, a.width, 1}, 0, 1);
    const int bottom = raggedLines({a.x, a.bottom() - 1, a.width, 1}, 0, -1);
    return {a.x + left, a.y + top, a.width - left - right, a.height - top - bottom};
}

double Page::skew() const {
    return onBackground() ? MeasureSkew(paper_, kEdgeConfidence)
                          : MeasureSkew(grey_.darkerThan(kMidGrey), kPrintConfidence);
}

} // namespace dov::img
