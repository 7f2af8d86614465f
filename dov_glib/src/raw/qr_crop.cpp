#include "raw/qr_crop.h"

namespace dov::glib {
namespace {

constexpr int kSmallestCropped = 64; // scan lines and samples
constexpr int kBorder = 4;           // kept around the document
constexpr int kProbeStep = 4;

// Twice the background's level, taken from the corner where the first scan lines begin or, when the
// document covers that, from the corner where the last ones do.
int BlackLevel(const QrScan& scan) {
    constexpr int kBrightestBackground = 60;
    constexpr int kLowestLevel = 36;

    const auto runningMean = [&](SourceRows lines) {
        int mean = lines[0][0] < 128 ? lines[0][0] : lines[0][0] - 256;
        for (int line = 0; line < (scan.dpiY == 100 ? 2 : 4); ++line)
            for (int sample = 0; sample < scan.samples / 5; ++sample)
                mean = (mean + lines[line][sample]) / 2;
        return mean;
    };
    int mean = runningMean(scan.pixels);
    if (mean > kBrightestBackground)
        mean = runningMean(scan.pixels.upsideDown(scan.lines));
    return std::max<int>(static_cast<uint8_t>(2 * mean), kLowestLevel);
}

class Search {
public:
    explicit Search(const QrScan& scan) : scan_(scan), black_(BlackLevel(scan)) {}

    Box run() const {
        const int firstRow = findFirstRow();
        // The band along the bottom is left out of the search. It is deeper than
        // any probe reaches, which keeps them inside the image.
        const Range rows{firstRow, scan_.samples - (scan_.dpiY == 100 ? 125 : 250)};
        const int firstLine = findFirstLine(rows);
        const int lastLine = findLastLine(rows);
        const int endLine =
            lastLine > firstLine ? std::min(lastLine + kBorder, scan_.lines) : scan_.lines;
        return {{firstLine, endLine}, {firstRow, scan_.samples - 6 / scan_.gainStep}};
    }

private:
    bool isPaper(int line, int sample) const { return scan_.pixels[line][sample] > black_; }

    // Four samples down two neighbouring scan lines, so that neither dust nor one bad line passes.
    bool isEdge(int line, int innerLine, int row) const {
        return isPaper(line, row) && isPaper(line, row + 2) && isPaper(innerLine, row + 4) &&
               isPaper(innerLine, row + 6);
    }

    int findFirstRow() const {
        constexpr int kEndsLeftOut = 100; // scan lines
        int top = scan_.samples;
        for (int line = kEndsLeftOut; line < scan_.lines - kEndsLeftOut; line += kProbeStep)
            for (int s = 0; s < std::min(top, scan_.samples / 2); s += 2)
                if (isPaper(line, s) && isPaper(line, s + 1) && isPaper(line + 1, s) &&
                    isPaper(line + 1, s + 1))
                    top = s;
        return top < scan_.samples ? std::max(top - kBorder, 0) : 0;
    }

    int findFirstLine(Range rows) const {
        for (int line = 0; line < scan_.lines / 4; line += 2)
            for (int row = rows.first; row < rows.end; row += kProbeStep)
                if (isEdge(line, line + 1, row))
                    return std::max(line - kBorder, 0);
        return 0;
    }

    int findLastLine(Range rows) const {
        for (int line = scan_.lines - 1; line > scan_.lines / 4; line -= 2)
            for (int row = rows.first; row < rows.end; row += kProbeStep)
                if (isEdge(line, line - 1, row))
                    return line;
        return 0;
    }

    const QrScan& scan_;
    int black_;
};

} // namespace

Box FindDocument(const QrScan& scan) {
    if (scan.lines < kSmallestCropped || scan.samples < kSmallestCropped)
        return {{0, scan.lines}, {0, scan.samples}};
    return Search(scan).run();
}

} // namespace dov::glib
