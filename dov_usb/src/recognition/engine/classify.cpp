/*
 * Turns character boxes into text by running the candidate fonts' networks on each box and keeping
 * the best reading. The winning font's cell then sets the size limits and blank spacing for the
 * boxes that follow. In generic mode a run of wins by one family narrows the candidates to it, and
 * the line may be read once more from its first box with that narrower choice.
 */
#include "recognition/engine/classify.h"

#include "recognition/engine/network.h"

namespace dov::ocr {
namespace {

// As a filter it admits all fonts; as the previous font it means that there is no run to continue.
constexpr FontId kEveryFont{0, 0};
// Counts repeats after the first win, so the lock comes at the sixth compatible win in a row.
constexpr int kRunToLock = 5;
constexpr char kSwitchToOcrB = 'X';

uint8_t Family(uint8_t type) {
    switch (type) {
    case kFontOcrB: return kFontOcrBAlphanumeric;
    case kFontE13BThenOcrB: return kFontE13B;
    default: return type;
    }
}

bool AreCompatible(FontId a, FontId b) {
    return Family(a.type) == Family(b.type) && a.subtype == b.subtype;
}

class LineClassifier {
public:
    LineClassifier(const Engine& engine, const BitImage& bits, const Font& reference)
        : engine_(engine), bits_(bits), generic_(engine.selected == kGenericMode),
          filter_(generic_ ? kEveryFont : engine.selected), limits_(reference.cell),
          mayRestart_(engine.restartsAfterLock) {
        for (const auto& font : engine.fonts) {
            work_.resize(std::max(work_.size(), NetworkSize(*font)));
        }
    }

    std::string read() {
        if (!readFromFirstBox()) {
            // The second pass cannot stop early, so there are at most two.
            mayRestart_ = false;
            readFromFirstBox();
        }
        return text_;
    }

private:
    struct Winner {
        Reading reading;
        const Font* font = nullptr; // Null when no font scored at all.
    };

    // False when it stopped to begin again with the family that it has locked onto.
    bool readFromFirstBox() {
        // Only the text starts afresh: the filter, limits and run carry over, so a second pass
        // asks the locked family from the first box on.
        text_.clear();
        const Box* previous = nullptr;
        for (const Box& box : engine_.boxes) {
            // A skipped box does not become `previous`, so the next gap is measured across it.
            if (box.deleted() || !IsClassifiable(box, limits_)) {
                continue;
            }
            if (previous != nullptr) {
                putBlanks(static_cast<int16_t>(box.left - previous->left));
            }
            previous = &box;

            const Winner winner = classify(box);
            Ocr_PutChar(winner.reading.character);
            if (generic_ && lockOntoFamily(winner.font) && mayRestart_) {
                return false;
            }
            if (winner.font != nullptr && winner.font->id.type == kFontE13BThenOcrB &&
                winner.reading.character == kSwitchToOcrB) {
                filter_ = {kFontOcrBAlphanumeric, 0};
            }
        }
        return true;
    }

    [[nodiscard]] bool isCandidate(FontId font) const {
        // Generic mode admits the whole family with the same subtype; a selected font must match
        // exactly.
        return filter_ == kEveryFont || (generic_ ? AreCompatible(font, filter_) : font == filter_);
    }

    Winner classify(const Box& box) {
        Winner best;
        for (const auto& font : engine_.fonts) {
            if (!isCandidate(font->id)) {
                continue;
            }
            Ocr_ExtractCell(bits_, box, font->cell, work_);
            const Reading reading = Ocr_EvaluateOutputs(RunNetwork(*font, work_), font->labels);
            // On a tie the font earlier in the engine's list wins. If none scores, `limits_` stays
            // as it was.
            if (reading.merit() > best.reading.merit()) {
                best = {reading, font.get()};
                limits_ = font->cell;
            }
        }
        return best;
    }

    // True while one family has won often enough in a row to be the only one asked.
    bool lockOntoFamily(const Font* winner) {
        // A box without a winner breaks the run, but a filter already locked stays in force.
        const FontId font = winner != nullptr ? winner->id : kEveryFont;
        if (previousFont_ == kEveryFont || !AreCompatible(font, previousFont_)) {
            run_ = 0;
        } else if (engine_.locksFamily) {
            ++run_;
        }
        previousFont_ = font;
        if (run_ < kRunToLock) {
            return false;
        }
        filter_ = {font.type == kFontOcrB ? kFontOcrBAlphanumeric : font.type, font.subtype};
        return true;
    }

    void putBlanks(int gap) {
        // For a cell 20 wide the pitch is 30: a gap of 70 gives two blanks, one of 30 none. The
        // width must be positive for the loop to end.
        const int pitch = limits_.width + limits_.width / 2;
        for (; gap > pitch; gap -= pitch) {
            Ocr_PutChar(' ');
        }
    }

    void Ocr_PutChar(char character) {
        // Drops blanks before the first character and whatever exceeds the maximum length.
        if ((character != ' ' || !text_.empty()) && text_.size() < kMaxTextLength) {
            text_ += character;
        }
    }

    const Engine& engine_;
    const BitImage& bits_;
    bool generic_;
    FontId filter_;
    CellSize limits_; // The cell of the font that won last.
    bool mayRestart_;
    FontId previousFont_ = kEveryFont;
    int run_ = 0;
    std::vector<uint8_t> work_;
    std::string text_;
};

} // namespace

bool IsClassifiable(const Box& box, CellSize cell) {
    const int w = box.width();
    const int h = box.height();
    // For a cell of 20 by 30, `w` must be 6 to 29 and `h` 16 to 44; an `h` of 11 to 15 passes only
    // if `w` is above 10.
    const bool highEnough = h > cell.height / 2 || (h > cell.height / 3 && w > cell.width / 2);
    return w > cell.width / 4 && highEnough && w < 3 * cell.width / 2 && h < 3 * cell.height / 2;
}

std::string Ocr_ClassifyLine(const Engine& engine, const BitImage& bits, const Font& reference) {
    return LineClassifier(engine, bits, reference).read();
}

} // namespace dov::ocr
