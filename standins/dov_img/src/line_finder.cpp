#include "line_finder.h"

#include <algorithm>
#include <cstdlib>

namespace dov::img {
namespace {

// Codeline characters are 2.4 to 3 mm high: 19 to 24 pixels, give or take wear.
constexpr int kLeastHeight = 14;
constexpr int kGreatestHeight = 32;
constexpr int kGreatestWidth = 30;
constexpr int kGreatestStep = 8; // up or down, from one character to the next
constexpr int kLeastCharacters = 2;

struct Line {
    Area area;
    int lastMiddle;
    int characters;
};

// Ink is judged against the paper, which may be tinted, or dim in infrared light.
int InkLevel(const Picture& grey) {
    constexpr int kSampling = 4;
    l_uint32 paper = 255;
    pixGetRankValue(grey.get(), kSampling, 0.8F, &paper);
    return static_cast<int>(paper * 5 / 8);
}

// Blots of ink of a character's size, from left to right.
std::vector<Area> FindCharacters(const Picture& grey) {
    const std::unique_ptr<BOXA, void (*)(BOXA*)> blots(
        pixConnCompBB(grey.darkerThan(InkLevel(grey)).get(), 8),
        [](BOXA* boxes) { boxaDestroy(&boxes); });
    std::vector<Area> characters;
    for (int i = 0; i < boxaGetCount(blots.get()); ++i) {
        Area a;
        boxaGetBoxGeometry(blots.get(), i, &a.x, &a.y, &a.width, &a.height);
        if (a.height >= kLeastHeight && a.height <= kGreatestHeight && a.width <= kGreatestWidth)
            characters.push_back(a);
    }
    std::stable_sort(characters.begin(), characters.end(),
                     [](const Area& a, const Area& b) { return a.x < b.x; });
    return characters;
}

Area Union(const Area& a, const Area& b) {
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

} // namespace

std::vector<Area> FindLines(const Picture& grey) {
    std::vector<Line> lines;
    for (const Area& character : FindCharacters(grey)) {
        const int middle = character.y + character.height / 2;
        const auto step = [&](const Line& line) { return std::abs(line.lastMiddle - middle); };
        const auto nearest =
            std::min_element(lines.begin(), lines.end(),
                             [&](const Line& a, const Line& b) { return step(a) < step(b); });
        if (nearest != lines.end() && step(*nearest) <= kGreatestStep)
            *nearest = {Union(nearest->area, character), middle, nearest->characters + 1};
        else
            lines.push_back({character, middle, 1});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.characters > b.characters; });

    std::vector<Area> areas;
    for (const Line& line : lines)
        if (line.characters >= kLeastCharacters)
            areas.push_back(line.area);
    return areas;
}

} // namespace dov::img
