#include "recognition/engine/segment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace dov::ocr {

void PrintTo(const Box& box, std::ostream* out) {
    *out << '{' << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << '}';
}

namespace {

using testing::ElementsAre;

// Limits: merged boxes stay below 24 x 24, and larger ones are deleted.
constexpr CellSize kCell{20, 20};

BitImage Inked(const Boxes& rectangles, int height = 64) {
    BitImage bits{std::vector<BitColumn>(200), height};
    for (const Box& box : rectangles) {
        for (int x = box.left; x <= box.right; ++x) {
            for (int y = box.top; y <= box.bottom; ++y) {
                bits.columns[x][y] = true;
            }
        }
    }
    return bits;
}

Boxes Alive(Boxes boxes) {
    std::erase_if(boxes, [](const Box& box) { return box.deleted(); });
    return boxes;
}

struct Case {
    const char* what;
    Boxes ink;
    Boxes expected;
    int height = 64;
};

void ExpectSegments(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        BitImage bits = Inked(c.ink, c.height);
        EXPECT_EQ(Alive(Ocr_Segment(bits, kCell)), c.expected) << c.what;
    }
}

TEST(Binarize, ThresholdFollowsTheSamplesDownAndUp) {
    // Levels in scanning order: 1080, 1040, then upwards 1032, 1049; thresholds 118, 113, 112, 114.
    const auto inkOf = [](std::array<uint8_t, 4> samples) {
        const BitImage bits = Ocr_Binarize({samples.data(), 2, 2});
        return std::array{bits.ink(0, 0), bits.ink(0, 1), bits.ink(1, 0), bits.ink(1, 1)};
    };
    EXPECT_THAT(inkOf({255, 120, 114, 114}), ElementsAre(false, false, false, false));
    // The second sample gives the level (945 + p + 1016) / 2: 1037 for both, threshold 113.
    EXPECT_THAT(inkOf({255, 113, 255, 255}), ElementsAre(false, false, false, false));
    EXPECT_THAT(inkOf({255, 112, 255, 255}), ElementsAre(false, true, false, false));
    // The lower sample of column 1 comes first: (910 + 111 + 1040) / 2 = 1030, threshold 112.
    // Taken second, after the 0, its threshold would be 106.
    EXPECT_THAT(inkOf({255, 120, 0, 111}), ElementsAre(false, false, true, true));
}

TEST(Binarize, EvenlyDarkBackgroundIsInkAndEvenlyGreyPaperIsNot) {
    for (const auto& [grey, ink] : {std::pair{45, true}, {50, false}}) {
        const std::vector<uint8_t> samples(100 * 128, static_cast<uint8_t>(grey));
        EXPECT_EQ(Ocr_Binarize({samples.data(), 100, 128}).column(99).count(), ink ? 128U : 0U);
    }
}

TEST(Segment, CutsRegions) {
    ExpectSegments({
        {"blank", {}, {}},
        {"two blank columns are bridged", {{20, 9, 24, 20}, {27, 9, 30, 20}}, {{20, 9, 30, 20}}},
        {"three are not", {{20, 9, 24, 20}, {28, 9, 32, 20}}, {{20, 9, 24, 20}, {28, 9, 32, 20}}},
        {"arms that meet", {{20, 9, 29, 11}, {20, 18, 29, 20}, {30, 9, 32, 20}}, {{20, 9, 32, 20}}},
        {"touching the top", {{20, 0, 30, 12}}, {}},
        {"touching the bottom", {{20, 50, 30, 63}}, {}},
        {"in the last three columns", {{190, 9, 197, 20}}, {}},
        {"just before them", {{190, 9, 196, 20}}, {{190, 9, 196, 20}}},
        {"a hairline", {{20, 9, 61, 9}}, {}},
        {"specks", {{20, 9, 20, 10}, {40, 9, 40, 9}, {60, 9, 60, 11}}, {{60, 9, 60, 11}}},
        {"the upper line comes first",
         {{20, 40, 30, 50}, {60, 9, 70, 20}},
         {{60, 9, 70, 20}, {20, 40, 30, 50}}},
    });
}

TEST(Segment, LeavesOutTheBackgroundBeforeAndBesideTheDocument) {
    const Box character{40, 30, 50, 45};
    ExpectSegments({
        // Unless it is erased, the edge's shadow joins the character, which is then out of shape.
        {"leading edge", {{0, 0, 35, 127}, {36, 0, 38, 44}, character}, {character}, 128},
        // The background above would swallow the mark that touches it.
        {"above", {{0, 0, 199, 7}, {40, 8, 50, 20}}, {{40, 8, 50, 20}}, 128},
    });
}

TEST(Segment, RefinesBoxes) {
    const Box first{10, 10, 20, 25};
    ExpectSegments({
        {"pieces merge", {first, {50, 10, 53, 25}, {59, 10, 62, 25}}, {first, {50, 10, 62, 25}}},
        {"too far apart",
         {first, {50, 10, 53, 25}, {60, 10, 63, 25}},
         {first, {50, 10, 53, 25}, {60, 10, 63, 25}}},
        {"a merged box reaches back",
         {first, {50, 10, 55, 13}, {50, 22, 55, 25}, {60, 12, 63, 23}},
         {first, {50, 10, 63, 25}}},
        {"too wide together",
         {first, {50, 10, 59, 25}, {64, 10, 74, 25}},
         {first, {50, 10, 59, 25}, {64, 10, 74, 25}}},
        {"oversized", {first, {50, 10, 75, 25}, {100, 10, 110, 35}}, {first}},
        // 36 and 37 of 12 x 12 pixels.
        {"a quarter of ink",
         {first, {50, 10, 50, 21}, {51, 20, 61, 21}, {51, 18, 51, 19}},
         {first}},
        {"more than that",
         {first, {50, 10, 50, 21}, {51, 20, 61, 21}, {51, 17, 51, 19}},
         {first, {50, 10, 61, 21}}},
        // The tail begins at offset 12, and the centre lies at 6.
        {"a thin tail is trimmed",
         {first, {50, 10, 61, 25}, {62, 18, 72, 18}},
         {first, {50, 10, 62, 25}}},
        // The centre lies at offset 15 of 23, which leaves 2 * 8 + 2 columns.
        {"trimmed towards the ink",
         {first, {50, 18, 62, 19}, {63, 10, 72, 25}},
         {first, {55, 10, 72, 25}}},
    });
}

TEST(Segment, StopsAt256Boxes) {
    Boxes dots;
    for (int x = 20; x < 190; x += 6) {
        for (int y = 2; y < 60; y += 4) {
            dots.push_back({x, y, x + 1, y + 1});
        }
    }
    BitImage bits = Inked(dots);
    EXPECT_EQ(Ocr_Segment(bits, kCell).size(), 256U);
}

TEST(FitBoxes, KeepsOnlyWhatLiesOnALine) {
    const Boxes kept{{10, 30, 20, 46}, {30, 32, 40, 48}, {22, 45, 24, 47}, {90, 39, 92, 41}};
    Boxes boxes = kept;
    boxes.insert(boxes.end(), {{100, 40, 102, 42}, {120, 5, 130, 20}});
    EXPECT_EQ(Ocr_FitBoxes(boxes, kCell), 1);
    EXPECT_EQ(Alive(boxes), kept);

    // The speck parts the two characters, so there is no line to judge by.
    const Boxes parted{{10, 30, 20, 46}, {24, 2, 26, 4}, {30, 32, 40, 48}};
    boxes = parted;
    EXPECT_EQ(Ocr_FitBoxes(boxes, kCell), 0);
    EXPECT_EQ(boxes, parted);
}

// A line of 30 characters 25 columns apart, climbing or falling by `degrees`, with a dash (a box
// less than half a cell high, at the characters' middle) in the 13th place, and a speck above the
// line and a stroke below it, both in the line's middle, which part it into two.
struct TiltedLine {
    Boxes characters;
    Boxes strays;
};

TiltedLine MakeTiltedLine(double degrees) {
    const double slope = std::tan(degrees * std::numbers::pi / 180);
    TiltedLine line;
    for (int place = 0; place < 30; ++place) {
        const int left = 10 + 25 * place;
        const int top = 100 - static_cast<int>(std::lround(slope * (left + 7)));
        line.characters.push_back(place == 12 ? Box{left, top + 7, left + 14, top + 11}
                                              : Box{left, top, left + 14, top + 18});
    }
    const Box& middle = line.characters[15];
    line.strays = {{middle.left + 16, middle.top - 12, middle.left + 19, middle.top - 9},
                   {middle.left + 2, middle.bottom + 8, middle.left + 12, middle.bottom + 9}};
    return line;
}

TEST(FitBoxes, KeepsEveryCharacterOfATiltedLine) {
    for (const double degrees : {-5.0, -3.0, -1.5, 0.0, 1.5, 3.0, 5.0}) {
        SCOPED_TRACE(degrees);
        const TiltedLine line = MakeTiltedLine(degrees);
        Boxes boxes = line.characters;
        boxes.insert(boxes.end(), line.strays.begin(), line.strays.end());
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const Box& a, const Box& b) { return a.left < b.left; });
        EXPECT_EQ(Ocr_FitBoxes(boxes, kCell), 2);
        EXPECT_EQ(Alive(boxes), line.characters);
    }
}

// The rectangle of a tilted line is tall, and its middle row runs well above or below the line's
// ends: a stroke there, below or above the end character, is not on the line.
TEST(FitBoxes, DropsAStrokeOffATiltedLinesEndOnItsMiddleRow) {
    for (const double degrees : {-5.0, -3.0, 3.0, 5.0}) {
        SCOPED_TRACE(degrees);
        const TiltedLine line = MakeTiltedLine(degrees);
        Box rows = line.characters.front();
        for (const Box& box : line.characters) {
            rows = Union(rows, box);
        }
        const int centre = (rows.top + rows.bottom) / 2;
        const Box& end = line.characters[28];
        const Box stroke = centre > end.bottom
                               ? Box{end.left + 4, end.bottom + 6, end.left + 9, centre + 2}
                               : Box{end.left + 4, centre - 2, end.left + 9, end.top - 6};
        Boxes boxes = line.characters;
        boxes.insert(boxes.begin() + 29, stroke);
        Ocr_FitBoxes(boxes, kCell);
        EXPECT_EQ(Alive(boxes), line.characters);
    }
}

} // namespace
} // namespace dov::ocr
