#include "recognition/engine/segment.h"

namespace dov::ocr {
namespace {

struct TextLine {
    Box bounds;
    int boxes = 0;

    [[nodiscard]] bool holds(const Box& box) const {
        const int centre = (bounds.top + bounds.bottom) / 2;
        return (box.top <= centre && centre <= box.bottom) || Union(bounds, box) == bounds;
    }
};

bool HasCharacterSize(const Box& box, CellSize cell) {
    return box.width() > cell.width / 4 && box.width() < 3 * cell.width / 2 &&
           box.height() > cell.height / 2 && box.height() < 3 * cell.height / 2;
}

std::vector<TextLine> FindLines(const Boxes& boxes, CellSize cell) {
    std::vector<TextLine> lines;
    const Box* previous = nullptr; // The last box of the last line, unless a misfit came after it.
    for (const Box& box : boxes) {
        if (box.deleted()) {
            continue;
        }
        if (!HasCharacterSize(box, cell)) {
            previous = nullptr;
            continue;
        }
        if (previous != nullptr && box.left > previous->right && box.sharesRowsWith(*previous)) {
            lines.back() = {Union(lines.back().bounds, box), lines.back().boxes + 1};
        } else {
            lines.push_back({box, 1});
        }
        previous = &box;
    }
    std::erase_if(lines, [](const TextLine& line) { return line.boxes < 2; });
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
