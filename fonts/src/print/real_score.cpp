/*
 * Reads real lines through the engine, counts how well they were read, and puts a cause to each
 * character that got lost. For every line, the same scan goes first to the engine and then to the
 * search for causes, which repeats the cutting and refining of boxes and compares the results with
 * the boxes the engine ended with. Those boxes belong to the engine's last read, so the causes
 * must be found before the next line is read. Characters are numbered from the line's start but
 * boxes from its end, and BoxOfEachCharacter turns the one numbering into the other.
 */
#include "print/real_score.h"

#include "recognition/engine/classify.h"
#include "recognition/engine/segment.h"

#include <chrono>
#include <cstdio>

namespace dov::fonts {
namespace {

// A gap narrower than this between the boxes on either side of a lost character leaves it no room
// of its own: its ink went into one of theirs.
constexpr int kRoomOfACharacter = 12;

// When no font has the selected id, the first font's cell serves, and with no fonts at all a
// default one.
ocr::CellSize SelectedCell(const ocr::Engine& engine) {
    for (const auto& font : engine.fonts) {
        if (font->id == engine.selected) {
            return font->cell;
        }
    }
    return engine.fonts.empty() ? ocr::CellSize{} : engine.fonts.front()->cell;
}

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Both columns are included and the range is clipped to the image, so a range that is empty or
// lies outside it counts 0.
int InkCount(const ocr::BitImage& bits, int firstColumn, int lastColumn) {
    int ink = 0;
    for (int x = std::max(firstColumn, 0); x <= std::min(lastColumn, bits.width() - 1); ++x) {
        ink += static_cast<int>(bits.column(x).count());
    }
    return ink;
}

// What became of a box that the region scan cut, and was not shown.
std::string FateOf(size_t i, const ocr::Boxes& cut, const ocr::Boxes& refined,
                   const ocr::Boxes& fitted, ocr::CellSize cell) {
    const ocr::Box& box = cut[i];
    // The three lists share their indices: a step marks a box as deleted and leaves it in its
    // place, so i means the same box in each.
    if (refined[i].deleted()) {
        // The fifth is a whole number: a cell 24 wide allows 24 + 4 = 28, and a box of width 29 is
        // too large.
        if (box.width() > cell.width + cell.width / 5 ||
            box.height() > cell.height + cell.height / 5) {
            return "refinement: larger than a cell allows";
        }
        // A box was joined when one that survived has changed since the cut and now encloses it. A
        // neighbour that encloses it but did not change took nothing in.
        for (size_t k = 0; k < refined.size(); ++k) {
            if (k != i && !refined[k].deleted() && refined[k] != cut[k] &&
                ocr::Union(refined[k], box) == refined[k]) {
                return "refinement: joined to a neighbour";
            }
        }
        // Reached by elimination, once size and joining are ruled out.
        return "refinement: a quarter ink or less";
    }
    if (fitted[i].deleted()) {
        return "line fitting: off the line";
    }
    return "classification: not the size of a character";
}

} // namespace

// Keeps the engine's order, on which BoxOfEachCharacter relies. LostCauses applies the same two
// tests, so they must change together.
std::vector<ocr::Box> ShownBoxes(const ocr::Engine& engine) {
    const ocr::CellSize cell = SelectedCell(engine);
    std::vector<ocr::Box> shown;
    for (const ocr::Box& box : engine.boxes) {
        if (!box.deleted() && ocr::IsClassifiable(box, cell)) {
            shown.push_back(box);
        }
    }
    return shown;
}

// The text read must hold one character for each shown box. With truth 123 and read 13, the 1 gets
// box 1, the 2 gets -1 and the 3 gets box 0. A misread or rejected character is still paired, and
// so has a box.
std::vector<int> BoxOfEachCharacter(const std::string& truth, const std::string& read) {
    const std::string text = WithoutBlanks(read);
    std::vector<int> boxes(WithoutBlanks(truth).size(), -1);
    for (const Pairing& step : Align(WithoutBlanks(truth), text)) {
        if (step.kind == Pairing::Paired) {
            boxes[static_cast<size_t>(step.truth)] = static_cast<int>(text.size()) - 1 - step.read;
        }
    }
    return boxes;
}

std::vector<std::string> LostCauses(const ocr::Engine& engine, const ScannedLine& scan,
                                    const std::vector<int>& boxOfCharacter) {
    const ocr::CellSize cell = SelectedCell(engine);
    const ocr::Strip strip = ocr::MakeStrip(scan.view());
    const ocr::BitImage binarised = ocr::Ocr_Binarize(strip.view());
    // The steps below work on this copy; the first image stays as it was, to tell ink that was
    // never there from ink that was taken out.
    ocr::BitImage bits = binarised;
    const ocr::Boxes cut = ocr::Ocr_CutBoxes(bits);
    ocr::Boxes refined = cut;
    if (refined.size() >= 2) {
        ocr::Ocr_RefineBoxes(bits, refined, cell);
    }
    const ocr::Boxes& fitted = engine.boxes;
    const std::vector<ocr::Box> shown = ShownBoxes(engine);
    std::vector<bool> isShown(cut.size());
    // A box that was cut but has no counterpart in the engine's list counts as not shown.
    for (size_t i = 0; i < fitted.size() && i < cut.size(); ++i) {
        isShown[i] = !fitted[i].deleted() && ocr::IsClassifiable(fitted[i], cell);
    }

    std::vector<std::string> causes;
    // Characters run from the line's start, which is the strip's last column.
    for (size_t k = 0; k < boxOfCharacter.size();) {
        if (boxOfCharacter[k] >= 0) {
            ++k;
            continue;
        }
        // Neighbouring lost characters are handled as one run, because only the characters read on
        // either side of it have a known place.
        size_t end = k;
        while (end < boxOfCharacter.size() && boxOfCharacter[end] < 0) {
            ++end;
        }
        // Columns fall as the characters go on, so the box read before the run bounds it from
        // above and the one read after it from below. Both bounds lie outside the gap; the strip's
        // edges stand in where the run has no such neighbour.
        const int upTo =
            k > 0 ? shown[static_cast<size_t>(boxOfCharacter[k - 1])].left : strip.width;
        const int downTo = end < boxOfCharacter.size()
                               ? shown[static_cast<size_t>(boxOfCharacter[end])].right
                               : -1;

        std::vector<size_t> candidates;
        for (size_t i = 0; i < cut.size(); ++i) {
            // The middle decides, so a box that overlaps a shown neighbour a little still belongs
            // to the gap.
            const int middle = (cut[i].left + cut[i].right) / 2;
            if (!isShown[i] && middle > downTo && middle < upTo) {
                candidates.push_back(i);
            }
        }
        // The largest are the characters; the rest may be specks.
        std::sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
            return (cut[a].width() + 1) * (cut[a].height() + 1) >
                   (cut[b].width() + 1) * (cut[b].height() + 1);
        });
        // Gives one cause for each character of the run, the largest boxes first. If the largest
        // is wider than a cell, the whole run is put down to it; otherwise characters beyond the
        // last candidate are judged by the room and the ink in the gap.
        for (size_t n = 0; n < end - k; ++n) {
            // A box wider than a cell may hold the rest.
            const bool inLargest = !candidates.empty() && cut[candidates[0]].width() > cell.width;
            if (n < candidates.size() || inLargest) {
                causes.push_back(
                    FateOf(candidates[std::min(n, inLargest ? 0 : n)], cut, refined, fitted, cell));
            } else if (upTo - downTo - 1 < kRoomOfACharacter * static_cast<int>(end - k)) {
                // Two characters lost between columns 100 and 120 have 19 columns free, fewer than
                // the 24 they need.
                causes.push_back("region scan: joined to a neighbour");
            } else if (InkCount(binarised, downTo + 1, upTo - 1) == 0) {
                // Must be tested before the changed image, which is also empty where there was no
                // ink to begin with.
                causes.push_back("binarisation: no ink");
            } else if (InkCount(bits, downTo + 1, upTo - 1) == 0) {
                causes.push_back("edge pass: erased as the document's edge");
            } else {
                causes.push_back("region scan: cut into no box");
            }
        }
        k = end;
    }
    return causes;
}

RealScore ScoreRealLines(ocr::Engine& engine, uint8_t type, const std::vector<RealLine>& lines) {
    RealScore result;
    for (const RealLine& line : lines) {
        const ScannedLine scan = ScanRealLine(line);
        const auto start = std::chrono::steady_clock::now();
        // A line that gives no text counts as an empty one, so that its characters are all lost.
        const std::string read = ocr::ReadUprightLine(engine, type, scan.view()).value_or("");
        // The clock stops here, so neither the scan nor the search for causes counts as reading
        // time.
        result.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++result.lines;
        result.score.add(line.text, read);
        for (const std::string& cause :
             LostCauses(engine, scan, BoxOfEachCharacter(line.text, read))) {
            ++result.lostCauses[cause];
        }
    }
    return result;
}

std::string RealScore::describe() const {
    std::string text = score.describe();
    std::array<char, 80> perLine{};
    std::snprintf(perLine.data(), perLine.size(), " in %d lines, %.2f ms a line", lines,
                  lines > 0 ? 1000 * seconds / lines : 0.0);
    text += perLine.data();
    // Causes come in alphabetical order, and each percentage is of the characters printed, not of
    // those lost.
    for (const auto& [cause, count] : lostCauses) {
        std::array<char, 120> line{};
        std::snprintf(line.data(), line.size(), "\n      lost at %s: %d (%.3f%%)", cause.c_str(),
                      count, score.percent(count));
        text += line.data();
    }
    return text;
}

} // namespace dov::fonts
