#include "page.h"

#include <algorithm>
#include <cmath>

namespace dov::img {
namespace {

constexpr int kDustSize = 5;
constexpr int kRaggedLines = 6;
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

Area Page::straightBounds() const {
    Area a = bounds();
    const auto ragged = [&](const Area& line) {
        return a.width > 1 && a.height > 1 && ShareSet(paper_.cut(line)) < 0.9;
    };
    for (int i = 0; i < kRaggedLines; ++i) {
        if (ragged({a.x, a.y, a.width, 1}))
            a = {a.x, a.y + 1, a.width, a.height - 1};
        if (ragged({a.x, a.y, 1, a.height}))
            a = {a.x + 1, a.y, a.width - 1, a.height};
        if (ragged({a.x, a.bottom() - 1, a.width, 1}))
            --a.height;
        if (ragged({a.right() - 1, a.y, 1, a.height}))
            --a.width;
    }
    return a;
}

double Page::skew() const {
    return onBackground() ? MeasureSkew(paper_, kEdgeConfidence)
                          : MeasureSkew(grey_.darkerThan(kMidGrey), kPrintConfidence);
}

} // namespace dov::img
