#include "recognition/engine/segment.h"

namespace dov::ocr {
namespace {

// One side of the largest box that a merge may make: it starts at the limit and follows the
// characters met so far, an eighth at a time.
class RunningSize {
public:
    explicit RunningSize(int cellSide) : limit_(cellSide + cellSide / 5), sum_(8 * limit_) {}

    [[nodiscard]] int limit() const { return limit_; }
    [[nodiscard]] int average() const { return sum_ / 8; }
    [[nodiscard]] bool isTypical(int size) const {
        return size > average() - average() / 4 && size < limit_;
    }
    void add(int size) { sum_ += std::min(size + size / 4, limit_) - sum_ / 8; }

private:
    int limit_;
    int sum_;
};

int Ocr_CountInk(const BitImage& bits, const Box& box) {
    const BitColumn rows = RowMask(box.top, box.bottom);
    size_t ink = 0;
    for (int x = box.left; x <= box.right; ++x) {
        ink += (bits.column(x) & rows).count();
    }
    return static_cast<int>(ink);
}

bool IsSparse(const BitImage& bits, const Box& box) {
    return 4 * Ocr_CountInk(bits, box) <= (box.width() + 1) * (box.height() + 1);
}

// How a box's ink lies along one axis, as offsets from the box's first column or row.
struct InkProfile {
    int length = 0; // Without most of a hair-thin tail at the far end.
    int centre = 0;

    [[nodiscard]] bool leansToEnd() const { return length - centre < centre; }
    [[nodiscard]] int aroundCentre() const { return 2 * std::min(centre, length - centre) + 2; }
};

template <typename InkAt>
InkProfile Ocr_InkCentre(int length, InkAt inkAt) {
    int tailStart = 0;
    bool inTail = true;
    long long total = 0;
    long long moment = 0;
    for (int offset = length - 1; offset >= 0; --offset) {
        const int ink = inkAt(offset);
        inTail = inTail && ink < 2;
        tailStart = inTail ? offset : tailStart;
        total += ink;
        moment += static_cast<long long>(ink) * offset;
    }
    return {tailStart != 0 ? tailStart + 1 : length,
            total != 0 ? static_cast<int>(moment / total) : 0};
}

void KeepInkyEnd(int& first, int& last, const InkProfile& ink, int wanted) {
    // The centre can lie in the tail, beyond the length; the box then shrinks to nothing.
    const int span = std::max(std::min(wanted, ink.length) - 1, 0);
    if (ink.leansToEnd()) {
        first = last - span;
    } else {
        last = first + span;
    }
}

void Trim(const BitImage& bits, Box& box, CellSize cell) {
    const InkProfile across = Ocr_InkCentre(box.width() + 1, [&](int offset) {
        return Ocr_CountInk(bits, {box.left + offset, box.top, box.left + offset, box.bottom});
    });
    const InkProfile down = Ocr_InkCentre(box.height() + 1, [&](int offset) {
        return Ocr_CountInk(bits, {box.left, box.top + offset, box.right, box.top + offset});
    });
    KeepInkyEnd(box.left, box.right, across,
                across.leansToEnd() ? across.aroundCentre()
                                    : std::max(across.aroundCentre(), cell.width));
    KeepInkyEnd(box.top, box.bottom, down, std::max(down.aroundCentre(), cell.height));
}

class Refiner {
public:
    enum class Verdict { Keep, Skip, Merge };

    Refiner(const BitImage& bits, CellSize cell)
        : bits_(bits), cell_(cell), width_(cell.width), height_(cell.height) {}

    // Decides about a box and the one after it, which is null at the end of the list.
    Verdict judge(Box& box, Box* next) {
        Verdict verdict = Verdict::Keep;
        if (next != nullptr && (next->deleted() || isOversized(*next))) {
            next->markDeleted();
            verdict = Verdict::Skip;
        }
        if (box.deleted()) {
            return verdict;
        }
        if (verdict == Verdict::Keep) {
            if (next != nullptr && belongTogether(box, *next)) {
                return IsSparse(bits_, Union(box, *next)) ? Verdict::Keep : Verdict::Merge;
            }
            settle(box);
        }
        if (!box.deleted() && IsSparse(bits_, box)) {
            box.markDeleted();
        }
        return verdict;
    }

private:
    [[nodiscard]] bool isOversized(const Box& box) const {
        return box.width() > width_.limit() || box.height() > height_.limit();
    }

    [[nodiscard]] bool belongTogether(const Box& a, const Box& b) const {
        const int gapAcross = std::max({b.left - a.right, a.left - b.right, 0});
        const int gapDown = std::max({b.top - a.bottom, a.top - b.bottom, 0});
        const int narrower = std::min(a.width(), b.width()) + 1;
        const int lower = std::min(a.height(), b.height()) + 1;
        return gapAcross <= narrower + 2 && gapDown <= lower + 1 && lower >= 2 &&
               b.right - a.left < width_.average() && Union(a, b).height() < height_.average();
    }

    void settle(Box& box) {
        if (box.width() >= cell_.width || box.height() >= cell_.height) {
            Trim(bits_, box, cell_);
        }
        if (box.width() == 0 || box.height() == 0) {
            box.markDeleted();
        } else if (width_.isTypical(box.width()) && height_.isTypical(box.height())) {
            width_.add(box.width());
            height_.add(box.height());
        }
    }

    const BitImage& bits_;
    CellSize cell_;
    RunningSize width_;
    RunningSize height_;
};

} // namespace

void Ocr_RefineBoxes(const BitImage& bits, Boxes& boxes, CellSize cell) {
    Refiner refiner(bits, cell);
    for (size_t i = 0, j = 1; i < boxes.size(); ++j) {
        const auto verdict = refiner.judge(boxes[i], j < boxes.size() ? &boxes[j] : nullptr);
        if (verdict == Refiner::Verdict::Keep) {
            i = j;
        } else if (verdict == Refiner::Verdict::Merge && i > 0) {
            boxes[i] = Union(boxes[i], boxes[j]);
            boxes[j].markDeleted();
            // The larger box may now reach the one before it. The first box has none to step back
            // to and is never merged; the fonts are trained on the pieces that this leaves.
            j = --i;
        }
    }
}

} // namespace dov::ocr
