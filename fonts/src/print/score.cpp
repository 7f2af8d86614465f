/*
 * Measures reading by aligning the true text with the text read and counting what became of each
 * character. Align fills a table of the least costs and walks back through it, and Score::add
 * turns its steps into counts. ScoreFont feeds this with random lines that are printed, worn,
 * scanned and read, one seed to a line.
 */
#include "print/score.h"

#include <cstdio>

namespace dov::fonts {
namespace {

constexpr size_t kLineLength = 40;

// A "?" is the cheaper stand-in, so that it is paired with the character that it stands for.
int CostOfReading(char printed, char read) {
    // A wrong character costs as much as one gap and so less than a loss with an extra, which
    // would cost 6.
    return printed == read ? 0 : read == ocr::kReject ? 2 : 3;
}
constexpr int kCostOfGap = 3;

// The place x, y holds the least cost of turning the first x characters of the truth into the
// first y read. Going row by row, the three neighbours that a place needs are already filled.
// Along the edges only gaps are possible.
Plane<int> AlignmentCosts(const std::string& truth, const std::string& text) {
    Plane<int> cost(static_cast<int>(truth.size()) + 1, static_cast<int>(text.size()) + 1);
    for (int y = 0; y < cost.height; ++y) {
        for (int x = 0; x < cost.width; ++x) {
            cost.at(x, y) =
                x == 0 || y == 0
                    ? kCostOfGap * (x + y)
                    : std::min({cost.at(x - 1, y - 1) + CostOfReading(truth[x - 1], text[y - 1]),
                                cost.at(x - 1, y) + kCostOfGap, cost.at(x, y - 1) + kCostOfGap});
        }
    }
    return cost;
}

// The engine reads OCR-B left of type 6's "X".
std::vector<Sort> RandomLine(const Repertoire& font, Random& random) {
    const Repertoire* current = &font;
    std::vector<Sort> sorts(kLineLength);
    // Filled from the right, so that once an X is placed, the characters to its left are drawn
    // from the last repertoire, which must therefore stay OCR-B with letters.
    for (auto sort = sorts.rbegin(); sort != sorts.rend(); ++sort) {
        *sort = current->sort(random.chance(0.08F) ? ' ' : random.pick(current->characters));
        if (current->type == ocr::kFontE13BThenOcrB && sort->character == 'X') {
            current = &kRepertoires.back();
        }
    }
    return sorts;
}

} // namespace

std::vector<Pairing> Align(const std::string& truth, const std::string& text) {
    const Plane<int> cost = AlignmentCosts(truth, text);
    std::vector<Pairing> steps;
    for (int x = cost.width - 1, y = cost.height - 1; x > 0 || y > 0;) {
        // Pairing is tried first and wins a tie. For truth 12 and a single "?", both ways cost 5,
        // and the walk pairs the "?" with the 2 and loses the 1.
        if (x > 0 && y > 0 &&
            cost.at(x, y) == cost.at(x - 1, y - 1) + CostOfReading(truth[x - 1], text[y - 1])) {
            steps.push_back({Pairing::Paired, --x, --y});
        } else if (x > 0 && cost.at(x, y) == cost.at(x - 1, y) + kCostOfGap) {
            steps.push_back({Pairing::Lost, --x, -1});
        } else {
            // With the other two ruled out, this step must be the one that made the cost, and y is
            // above 0 here.
            steps.push_back({Pairing::Extra, -1, --y});
        }
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

void Score::add(std::string truth, std::string text) {
    std::erase(truth, ' ');
    std::erase(text, ' ');
    printed += static_cast<int>(truth.size());
    // Each printed character ends as right, rejected, misread or lost. Extras come on top, so the
    // percentages can add up to more than 100.
    for (const Pairing& step : Align(truth, text)) {
        switch (step.kind) {
        case Pairing::Paired:
            ++(truth[step.truth] == text[step.read] ? right
               : text[step.read] == ocr::kReject    ? rejected
                                                    : misread);
            break;
        case Pairing::Lost: ++lost; break;
        case Pairing::Extra: ++(text[step.read] == ocr::kReject ? strays : misread); break;
        }
    }
}

Score& Score::operator+=(const Score& other) {
    printed += other.printed;
    right += other.right;
    rejected += other.rejected;
    misread += other.misread;
    lost += other.lost;
    strays += other.strays;
    return *this;
}

std::string Score::describe() const {
    std::array<char, 160> line{};
    std::snprintf(
        line.data(), line.size(),
        "%.3f%% right, %.3f%% rejected, %.3f%% misread, %.3f%% lost, %.3f%% stray \"?\" of %d",
        percent(right), percent(rejected), percent(misread), percent(lost), percent(strays),
        printed);
    return line.data();
}

Score ScoreFont(ocr::Engine& engine, const Repertoire& font, Wear (*wear)(Random&), int characters,
                uint64_t firstSeed) {
    Score score;
    // A line depends on its own seed alone, so the same first seed gives the same lines to every
    // font build compared. Whole lines are added, so the count may pass the number asked for.
    for (uint64_t seed = firstSeed; score.printed < characters; ++seed) {
        Random random(seed);
        // The text, the wear and the print draw from one generator in this order; another order
        // would give other lines for the same seed.
        const std::vector<Sort> sorts = RandomLine(font, random);
        const ScannedLine line = PrintAndScan(sorts, font.face().pitch, wear(random), random);
        std::string truth;
        for (const Sort& sort : sorts) {
            truth += sort.character;
        }
        score.add(truth, ocr::ReadUprightLine(engine, font.type, line.view()).value_or(""));
    }
    return score;
}

} // namespace dov::fonts
