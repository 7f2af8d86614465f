/*
 * Decodes a raw scan whose output rows each follow one sample position across the scan lines.
 * Cropping narrows the window first. Grey rows then emit one corrected sample per line, while
 * colour rows blend three neighbouring lines into each pixel. The rows are appended to one buffer,
 * and its final length gives the picture's width.
 */
#include "reference/plain.h"

#include <algorithm>

namespace dov::glib::reference {
namespace {

struct Qr {
    const Bytes& raw;
    const Matrix& matrix;
    bool front = raw[3] == 1;
    bool color = raw[4] == 2;
    // Keeps the full scan size after crop lowers lines, so sample can still reach neighbours
    // outside the window.
    int allLines = static_cast<int>(Get(raw, 6, 2));
    int samples = static_cast<int>(Get(raw, 8, 2));
    int dpi = raw[11];
    int step = (color ? dpi == 100 : dpi < 140) ? 2 : 1;
    int firstLine = 0, lines = allLines, firstRow = 0, lastRow = samples;
    Bytes out;

    // Four-bit samples are packed high half first and counted over the whole scan. Each becomes
    // the middle of its range, so 10 gives 168.
    int sample(int l, int s) const {
        const int i = std::clamp(l, 0, allLines - 1) * samples + s;
        if (raw[5] == 8)
            return raw.at(3088 + i);
        const int packed = raw.at(3088 + i / 2);
        return (i % 2 == 0 ? packed >> 4 : packed & 15) * 16 + 8;
    }

    int corrected(int l, int r, int table) const {
        int start = static_cast<int>(Get(raw, 13, 2));
        // Without a stored start the entries in use end just before 864: 24 samples with step 1
        // begin at 840.
        if (start == 0)
            start = std::max(864 - step * samples, 0);
        const int entry = std::min((start > 864 ? 0 : start) + r * step, 1023);
        const int v = sample(l, r) * (raw[16 + 1024 * table + entry] + 256);
        return v < 65536 ? v / 256 : 255;
    }

    int mean(int from, int direction) const {
        // The first sample counts as signed, so 200 starts the average at -56; each later sample
        // halves what came before.
        int c = sample(from, 0) - (sample(from, 0) > 127 ? 256 : 0);
        for (int n = 0; n < (dpi == 100 ? 2 : 4); ++n)
            for (int s = 0; s < samples / 5; ++s)
                c = (c + sample(from + n * direction, s)) / 2;
        return c;
    }

    void crop() {
        const int c = mean(0, 1) > 60 ? mean(lines - 1, -1) : mean(0, 1);
        // Doubling wraps at 256: a mean of 20 gives 40, and 150 gives 44.
        const int black = std::max(2 * c % 256, 36);
        const auto lit = [&](int l, int s) { return sample(l, s) > black; };

        int top = samples;
        for (int pair = 0; lines > 200 && pair < ((lines - 201) >> 2) + 1; ++pair)
            for (int s = 0, l = 100 + 4 * pair; s < samples / 2; s += 2)
                if (lit(l, s) && lit(l, s + 1) && lit(l + 1, s) && lit(l + 1, s + 1) && s < top)
                    top = s;
        firstRow = top >= samples || top - 4 < 0 ? 0 : top - 4;

        int left = lines;
        int right = 0;
        // With 250 samples or fewer, or 125 at dpi 100, nothing is searched and no line is cut.
        for (int r = firstRow; r < samples - (dpi == 100 ? 125 : 250); r += 4) {
            for (int l = 0; l < lines / 4; l += 2)
                if (lit(l, r) && lit(l, r + 2) && lit(l + 1, r + 4) && lit(l + 1, r + 6))
                    left = std::min(left, l);
            for (int l = lines - 1; l > lines / 4; l -= 2)
                if (lit(l, r) && lit(l, r + 2) && lit(l - 1, r + 4) && lit(l - 1, r + 6))
                    right = std::max(right, l);
        }
        firstLine = left < lines && left - 4 >= 1 ? left - 4 : 0;
        if (right > firstLine)
            lines = std::min(right + 4, lines);
        lastRow = samples - 6 / step;
    }

    void greyRow(int r) {
        for (int l = firstLine; l < lines; ++l)
            out.push_back(corrected(front ? lines - 1 - (l - firstLine) : l, r, 0));
    }

    void pixel(int r, int a, int phase) {
        // The phase tells which of lines a - 1, a and a + 1 holds each colour. From dpi 150 up,
        // phase 1 takes them in just that order.
        const int coarse[3][3] = {{a + 1, a, a - 1}, {a, a - 1, a + 1}, {a - 1, a + 1, a}};
        const int fine[3][3] = {{a - 1, a, a + 1}, {a, a + 1, a - 1}, {a + 1, a - 1, a}};
        for (int k = 0; k < 3; ++k) {
            double value = 0;
            for (int j = 0; j < 3; ++j)
                value +=
                    matrix[3 * k + j] * corrected((dpi < 150 ? coarse : fine)[phase - 1][j], r, j);
            out.push_back(static_cast<uint8_t>(std::clamp(value, 0.0, 255.0)));
        }
    }

    void group(int r, int a, int by, std::array<int, 3> phases) {
        for (int i = 0; i < 3; ++i)
            pixel(r, a + i * by, phases[i]);
    }

    void colorRow(int r) {
        const bool second = raw[12] == 64;
        const int last = (second ? 2 * (lines / 6 * 3) : lines / 3 * 3) - 2;
        const int first = firstLine / 3 * 3;
        const int by = second ? 2 : 1;
        const int p = dpi >= 150 ? 1 : 3;
        const int q = dpi >= 150 ? 3 : 1;
        // Each start line is one more than a multiple of 3, which is what phase p fits: a
        // firstLine of 20 gives first 18 and a 16.
        int a = front ? last : first - 2 >= 1 ? first - 2 : second ? 4 : 1;
        if (front) {
            do
                group(r, a, -by, second ? std::array{p, q, 2} : std::array{p, 2, q});
            while (std::max(first, 3) < (a -= 3 * by));
        } else {
            // With 40 lines and by 1, groups start at 1, 4 and so on up to 34, which makes 36
            // pixels.
            do
                group(r, a, by, second ? std::array{p, 2, q} : std::array{p, q, 2});
            while ((a += 3 * by) < last);
        }
    }
};

} // namespace

Picture PlainQr(const Bytes& raw, const Matrix& matrix) {
    Qr qr{raw, matrix};
    if (raw[2] == 1 && qr.lines >= 64 && qr.samples >= 64)
        qr.crop();
    for (int r = qr.firstRow; r < qr.lastRow; ++r)
        qr.color ? qr.colorRow(r) : qr.greyRow(r);
    const int height = qr.lastRow - qr.firstRow;
    const int channels = qr.color ? 3 : 1;
    return {static_cast<int>(qr.out.size()) / height / channels, height, 8 * channels, qr.out};
}

} // namespace dov::glib::reference
