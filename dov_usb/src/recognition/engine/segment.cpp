#include "recognition/engine/segment.h"

namespace dov::ocr {
namespace {

constexpr size_t kMaxOpenRegions = 64;
constexpr int kBridgedColumns = 2;

constexpr int kSolidColumnPaper = 4; // A column with less paper than this is background.
constexpr int kMinBandRows = 65;
constexpr int kEdgeColumns = 4; // The leading edge's shadow is at most this wide.
constexpr int kSettledColumns = 8;

struct Band {
    int top = 0;
    int bottom = 0;

    bool operator==(const Band&) const = default;
};

Band PaperWithin(const BitColumn& column, Band band) {
    while (band.top < band.bottom && column[static_cast<size_t>(band.top)]) {
        ++band.top;
    }
    while (band.bottom > band.top && column[static_cast<size_t>(band.bottom)]) {
        --band.bottom;
    }
    return band;
}

// A strip begins with the black background and the document's edge, and the background may run
// along above or below the paper. Erases the former and returns the rows between the latter.
Band Ocr_FindBand(BitImage& bits) {
    const Band whole{0, bits.height - 1};
    Band band = whole;
    int sinceEdge = 0;
    for (BitColumn& column : bits.columns) {
        const BitColumn masked = column & RowMask(band.top, band.bottom);
        const Band paper = PaperWithin(masked, band);
        if (masked.none()) {
            if (sinceEdge > kEdgeColumns) {
                break;
            }
        } else if (paper.bottom - paper.top < kSolidColumnPaper) {
            column.reset();
            sinceEdge = 0;
        } else if (band.bottom - paper.bottom > sinceEdge || paper.top - band.top > sinceEdge) {
            column.reset();
        } else if (paper.bottom - paper.top >= kMinBandRows && sinceEdge > kEdgeColumns) {
            band = paper;
            if (band == whole && sinceEdge > kSettledColumns) {
                break;
            }
        }
        ++sinceEdge;
    }
    return band;
}

void AddRun(Boxes& open, const Box& run) {
    bool joined = false;
    for (Box& region : open) {
        if (region.sharesRowsWith(run)) {
            region = Union(region, run);
            joined = true;
        }
    }
    if (!joined && open.size() < kMaxOpenRegions) {
        open.push_back(run);
    }
}

// A run that reaches the band's last row never ends, and so is left out.
void AddRunsOfColumn(Boxes& open, const BitImage& bits, int x, Band band) {
    if (bits.column(x).none()) {
        return;
    }
    int start = band.top;
    for (int y = band.top; y <= band.bottom; ++y) {
        if (!bits.ink(x, y)) {
            if (y > start) {
                AddRun(open, {x, start, x, y - 1});
            }
            start = y + 1;
        }
    }
}

void Ocr_EmitBox(Boxes& boxes, const Box& box) {
    const bool speck = box.width() + box.height() < 2;
    if (!speck && boxes.size() < kMaxBoxes) {
        boxes.push_back(box);
    }
}

void AbsorbLaterRegions(Boxes& open, Boxes::iterator region) {
    for (auto later = region + 1; later != open.end();) {
        if (region->sharesRowsWith(*later)) {
            *region = Union(*region, *later);
            later = open.erase(later);
        } else {
            ++later;
        }
    }
}

void CloseFinishedRegions(Boxes& open, int x, Boxes& boxes) {
    for (auto region = open.begin(); region != open.end();) {
        AbsorbLaterRegions(open, region);
        const bool finished = region->right + kBridgedColumns < x;
        const bool hairline = region->height() == 0 && region->width() > 0;
        if (finished) {
            Ocr_EmitBox(boxes, *region);
        }
        region = finished || hairline ? open.erase(region) : region + 1;
    }
}

Boxes Ocr_ScanRegions(const BitImage& bits, Band band) {
    Boxes boxes;
    Boxes open;
    for (int x = 0; x < bits.width(); ++x) {
        AddRunsOfColumn(open, bits, x, band);
        CloseFinishedRegions(open, x, boxes);
    }
    return boxes;
}

bool GoesBehind(const Box& a, const Box& b) {
    return a.sharesRowsWith(b) && a.left != b.left ? a.left > b.left : a.top > b.top;
}

// `GoesBehind` is not transitive, so the standard sorts cannot be used, and the order that comes
// out depends on this being an insertion sort.
void Ocr_SortBoxes(Boxes& boxes) {
    for (size_t next = 1; next < boxes.size(); ++next) {
        for (size_t i = next; i > 0 && GoesBehind(boxes[i - 1], boxes[i]); --i) {
            std::swap(boxes[i - 1], boxes[i]);
        }
    }
}

void Ocr_CompactBoxes(Boxes& boxes) {
    std::erase_if(boxes, [](const Box& box) { return box.top == 0 || box.deleted(); });
}

} // namespace

Boxes Ocr_CutBoxes(BitImage& bits) {
    Boxes boxes = Ocr_ScanRegions(bits, Ocr_FindBand(bits));
    Ocr_SortBoxes(boxes);
    Ocr_CompactBoxes(boxes);
    return boxes;
}

Boxes Ocr_Segment(BitImage& bits, CellSize cell) {
    Boxes boxes = Ocr_CutBoxes(bits);
    if (boxes.size() >= 2) {
        Ocr_RefineBoxes(bits, boxes, cell);
    }
    return boxes;
}

} // namespace dov::ocr
