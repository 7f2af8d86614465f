#include "recognition/engine/segment.h"

namespace dov::ocr {
namespace {

int CentreColumn(const Box& box) {
    return (box.left + box.right) / 2;
}

// One line of text: the character-sized boxes that hold it together, left to right, and the
// rectangle around them.
class TextLine {
public:
    TextLine(const Box& first, CellSize cell) : bounds_(first), members_{first}, cell_(cell) {}

    void add(const Box& box) {
        bounds_ = Union(bounds_, box);
        members_.push_back(box);
    }

    [[nodiscard]] size_t size() const { return members_.size(); }

    // A box is on the line when it crosses the line's middle row, or the middle row where the box
    // stands, or lies within the line's rows there. A line fed askew climbs or falls along its
    // length, so its rows are taken between the characters on either side of the box, or at the
    // end character when the box stands less than a pitch beyond it: this keeps the short boxes (a
    // dash, a symbol's pieces) that lie along a tilted line off its middle row, and drops a speck
    // above or a stroke below it that the line's rectangle would hold. Along the line, its middle
    // row counts only where it runs within the line's rows: towards the ends of a tilted line it
    // runs above or below them.
    [[nodiscard]] bool holds(const Box& box) const {
        const int centre = (bounds_.top + bounds_.bottom) / 2;
        const bool crossesCentre = box.top <= centre && centre <= box.bottom;
        const int pitch = cell_.width + cell_.width / 2;
        if (box.left >= members_.back().right + pitch ||
            box.right + pitch <= members_.front().left) {
            return crossesCentre;
        }
        const Band band = bandAt(CentreColumn(box));
        return (crossesCentre && band.top <= centre && centre <= band.bottom) ||
               (box.top <= band.middle && band.middle <= box.bottom) ||
               (box.left >= bounds_.left && box.right <= bounds_.right && box.top >= band.top &&
                box.bottom <= band.bottom);
    }

private:
    struct Band {
        int top;
        int middle;
        int bottom;
    };

    // The line's rows at column x, from the members on either side: from the higher top to the
    // lower bottom, with the middle drawn straight from one's middle to the other's; beyond the
    // line's ends, the end member's rows.
    [[nodiscard]] Band bandAt(int x) const {
        const auto after = std::find_if(members_.begin(), members_.end(), [&](const Box& member) {
            return CentreColumn(member) >= x;
        });
        if (after == members_.begin() || after == members_.end()) {
            const Box& end = after == members_.end() ? members_.back() : members_.front();
            return {end.top, (end.top + end.bottom) / 2, end.bottom};
        }
        const Box& before = *(after - 1);
        const int from = CentreColumn(before);
        const int fromMiddle = (before.top + before.bottom) / 2;
        const int toMiddle = (after->top + after->bottom) / 2;
        return {std::min(before.top, after->top),
                fromMiddle + (toMiddle - fromMiddle) * (x - from) / (CentreColumn(*after) - from),
                std::max(before.bottom, after->bottom)};
    }

    Box bounds_;
    std::vector<Box> members_;
    CellSize cell_;
};

bool HasCharacterSize(const Box& box, CellSize cell) {
    return box.width() > cell.width / 4 && box.width() < 3 * cell.width / 2 &&
           box.height() > cell.height / 2 && box.height() < 3 * cell.height / 2;
}

bool LiesWithinRowsOf(const Box& box, const Box& character) {
    return box.top > character.top && box.bottom < character.bottom;
}

// Character-sized boxes make a line while each shares rows with the one before it. A box of
// another size between them parts the line, unless it lies within the rows of the line's last
// character: a dash or a piece of a symbol stands there, and on a line fed askew the characters
// on either side of it must still make one line.
std::vector<TextLine> FindLines(const Boxes& boxes, CellSize cell) {
    std::vector<TextLine> lines;
    const Box* previous = nullptr; // The last box of the last line, unless a misfit came after it.
    for (const Box& box : boxes) {
        if (box.deleted()) {
            continue;
        }
        if (!HasCharacterSize(box, cell)) {
            if (previous != nullptr && !LiesWithinRowsOf(box, *previous)) {
                previous = nullptr;
            }
            continue;
        }
        if (previous != nullptr && box.left > previous->right && box.sharesRowsWith(*previous)) {
            lines.back().add(box);
        } else {
            lines.emplace_back(box, cell);
        }
        previous = &box;
    }
    std::erase_if(lines, [](const TextLine& line) { return line.size() < 2; });
    return lines;
}

} // namespace

int Ocr_FitBoxes(Boxes& boxes, CellSize cell) {
    const std::vector<TextLine> lines = FindLines(boxes, cell);
    if (lines.empty()) {
        return 0;
    }
    for (Box& box : boxes) {
        if (std::none_of(lines.begin(), lines.end(),
                         [&](const TextLine& line) { return line.holds(box); })) {
            box.markDeleted();
        }
    }
    return static_cast<int>(lines.size());
}

} // namespace dov::ocr
