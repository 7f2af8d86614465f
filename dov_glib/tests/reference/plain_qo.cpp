/*
 * Decodes a raw scan into a finished picture, one pixel at a time, straight from the caller's
 * bytes. Cropping, when the header asks for it, must come first, because the choice of turn
 * depends on the size of the window it leaves. Each output pixel is then traced back to a line and
 * sample, shaded with the calibration rows, and adjusted for brightness and contrast.
 */
#include "reference/plain.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace dov::glib::reference {
namespace {

using Test = std::function<bool(int)>;

// Bisects for the end of the leading background. A probe passes only if it and the points that
// halve the way back to lo, lo included, are background. The last probe is returned, so with 40
// lines both 10 and 11 dark ones give 10. All background gives 0, and nothing is cut.
int SearchFirst(int count, const Test& background) {
    int lo = 0;
    int hi = count - 1;
    int mid = 0;
    while (lo + 1 < hi) {
        mid = lo + (hi - lo) / 2;
        bool passes = background(mid);
        for (int at = mid; at != lo;) {
            at = lo + (at - lo) / 2;
            passes = passes && background(at);
        }
        (passes ? lo : hi) = mid;
    }
    return mid < count - 2 ? mid : 0;
}

// Mirrors SearchFirst with an exclusive end; all background gives count, so nothing is cut.
int SearchEnd(int first, int count, const Test& background) {
    int g = first;
    int h = count - 1;
    int o = 0;
    while (g + 1 < h) {
        o = g + (h - g + 1) / 2;
        bool passes = background(o);
        for (int at = o; at != h;) {
            at += (h - at + 1) / 2;
            passes = passes && background(at);
        }
        (passes ? h : g) = o;
    }
    return first + 1 < o ? o + 1 : count;
}

int Round(double value) {
    return std::clamp(static_cast<int>(std::floor(value + 0.5)), 0, 255);
}

int Brightness(int value, int x) {
    const double m = x < 0 ? 1 + x / 200.0 : 1 - x / 200.0;
    return Round(m * value + (x < 0 ? 0 : 255 * (1 - m)));
}

int Contrast(int value, int x) {
    const double m = x < 0 ? 1 + 2 * x / 300.0 : 1 + 3 * x / 200.0;
    return Round(m * value + 128 * (1 - m));
}

struct Qo {
    const Bytes& raw;
    int type = raw[9];
    int mode = raw[24];
    int lines = static_cast<int>(Get(raw, 12, 4));
    int samples = static_cast<int>(Get(raw, 16, 4));
    int planes = type == 2 || type == 4 ? 3 : 1;
    int l0 = 0, l1 = lines, s0 = 0, s1 = samples;

    // row picks the calibration and plane the pixels, because finished pairs them differently for
    // type 4. A factor of 256 means 1: with p 120, dark 20 and gain 64, mode 3 gives 100 * 320 /
    // 256 = 125 and mode 6 gives 200.
    int shaded(int l, int plane, int row, int s) const {
        const int p = raw.at(Get(raw, 28, 4) + (l * planes + plane) * samples + s);
        const int gain = mode == 0 ? 0 : raw[32 + row * samples + s];
        const int factor = 256 + gain * (mode == 6 ? 4 : mode >= 4 ? 2 : 1);
        const int darkRow = mode == 2 || mode == 5 ? 0 : row;
        const int dark = mode < 2 ? 0 : raw[32 + (planes + darkRow) * samples + s];
        return p <= dark ? 0 : std::min((p - dark) * factor / 256, 255);
    }

    int sum(int l, int s) const {
        int total = 0;
        for (int k = 0; k < planes; ++k)
            total += shaded(l, k, k, s);
        return total;
    }

    int threshold(int fromLine, int toLine, int fromSample, int toSample) const {
        int total = 0;
        int count = 0;
        for (int l = std::max(fromLine, 0); l < std::min(toLine, lines); ++l) {
            for (int s = std::max(fromSample, 0); s < std::min(toSample, samples); ++s) {
                total += sum(l, s);
                count += planes;
            }
        }
        return total / std::max(count, 1) + 63;
    }

    // t carries over from edge to edge. Above 126 the strip's mean is at least 64, too bright for
    // background, so that edge stays and the next strip is measured; otherwise the same t serves
    // the next edge. Lines come before columns because column reads l0 and l1.
    void crop() {
        int t = threshold(0, 4, 0, samples);
        const Test line = [&](int l) {
            int bright = 0;
            for (int s = 0; s < samples; ++s)
                bright += sum(l, s) > planes * t;
            return bright <= 100;
        };
        const Test column = [&](int s) {
            int bright = 0;
            for (int l = l0; l < l1; ++l)
                bright += sum(l, s) > planes * t;
            return bright <= 100;
        };
        if (t > 126)
            t = threshold(lines - 4, lines, 0, samples);
        else
            l0 = SearchFirst(lines, line);
        if (t <= 126)
            l1 = SearchEnd(l0, lines, line);
        if (t > 126)
            t = threshold(l0, l1, 0, 4);
        if (t <= 126)
            s0 = SearchFirst(samples, column);
        if (t > 126)
            t = threshold(l0, l1, samples - 4, samples);
        if (t <= 126)
            s1 = SearchEnd(s0, samples, column);
    }

    // The digit combines two settings; a leading R makes PlainQo swap the axes. With 200 in the
    // header the limit is 200 * 1570 / 254 = 1236, so a window of up to 1236 samples keeps the
    // plain digit.
    std::string transform() const {
        const int v = s1 - s0;
        const int h = l1 - l0;
        const bool keeps = v <= static_cast<int>(Get(raw, 22, 2)) * 1570 / 254 ||
                           (v >= h && h >= static_cast<int>(Get(raw, 20, 2)) * 1570 / 254);
        const int t = 2 * (raw[7] == 2) + (raw[8] == 2);
        const int kind = raw[6];
        if (!keeps && (kind == 1 || kind == 6 || kind == 8))
            return std::array{"R0", "R3", "R2", "R1"}[t];
        if (!keeps && (kind == 2 || kind == 7 || kind == 9))
            return std::array{"R1", "R2", "R3", "R0"}[t];
        return std::to_string(t);
    }

    int finished(int l, int channel, int s) const {
        // For type 4, channels 0, 1 and 2 take planes 0, 2 and 1, while the calibration rows stay
        // in channel order.
        int value = shaded(l, type == 4 ? (3 - channel) % 3 : channel, channel, s);
        const auto brightness = static_cast<int8_t>(raw[25]);
        const auto contrast = static_cast<int8_t>(raw[26]);
        // The order matters because each step rounds and clamps: value 100 with both settings at
        // 100 gives 253 brightness first, 157 contrast first.
        value = raw[27] & 1 ? Contrast(Brightness(value, brightness), contrast)
                            : Brightness(Contrast(value, contrast), brightness);
        return type != 9 ? value : value < 64 ? 4 * value : 255;
    }
};

} // namespace

Picture PlainQo(const Bytes& raw) {
    Qo qo{raw};
    if (raw[5] == 0)
        qo.crop();
    const std::string t = qo.transform();
    const bool turned = t[0] == 'R';
    const bool samplesBackwards = t == "0" || t == "2" || t == "R1" || t == "R3";
    const bool linesBackwards = t == "2" || t == "3" || t == "R1" || t == "R2";

    Picture picture{qo.l1 - qo.l0, qo.s1 - qo.s0, 8 * qo.planes};
    if (turned)
        std::swap(picture.width, picture.height);
    // Unless turned, each scan line becomes a column, so x counts lines and y counts samples. For
    // "0" the top left pixel is line l0, sample s1 - 1.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int l = turned ? y : x;
            const int s = turned ? x : y;
            for (int channel = 0; channel < qo.planes; ++channel)
                picture.pixels.push_back(qo.finished(linesBackwards ? qo.l1 - 1 - l : qo.l0 + l,
                                                     channel,
                                                     samplesBackwards ? qo.s1 - 1 - s : qo.s0 + s));
        }
    }
    return picture;
}

} // namespace dov::glib::reference
