#include "raw/qo_crop.h"

#include <functional>

namespace dov::glib {
namespace {

constexpr int kMarginDepth = 4;  // scan lines or samples that stand for the background's level
constexpr int kAboveMargin = 63; // paper is at least this much brighter
constexpr int kHighestThreshold = 126; // above it, the document itself lies in the margin
constexpr int kStrayPixels = 100; // dust: this many bright pixels still leave a line background

Range Head(Range range) {
    return {range.first, std::min(range.first + kMarginDepth, range.end)};
}

Range Tail(Range range) {
    return {std::max(range.first, range.end - kMarginDepth), range.end};
}

// Tells which scan lines, or which samples, are background. The bisections ask about the same few
// again and again, and a column of samples is slow to read, so the answers are kept.
class Background {
public:
    Background(int count, std::function<bool(int)> test)
        : test_(std::move(test)), answers_(static_cast<size_t>(count)) {}

    // The document's first position, or 0 when it cannot be told.
    int findFirst() {
        int middle = 0;
        for (int low = 0, high = count() - 1; low + 1 < high;) {
            middle = low + (high - low) / 2;
            (clearTowards(low, middle) ? low : high) = middle;
        }
        return middle < count() - 2 ? middle : 0;
    }

    // The position after the document, or the end when it cannot be told.
    int findEnd(int first) {
        int middle = 0;
        for (int low = first, high = count() - 1; low + 1 < high;) {
            middle = high - (high - low) / 2;
            (clearTowards(high, middle) ? high : low) = middle;
        }
        return first + 1 < middle ? middle + 1 : count();
    }

private:
    enum class Answer : uint8_t { Unknown, Yes, No };

    int count() const { return static_cast<int>(answers_.size()); }

    // A dark band printed on the document must not pass for its edge, so the way to the known
    // background is probed too, halving the distance each time.
    bool clearTowards(int known, int position) {
        for (int distance = position - known; isBackground(known + distance); distance /= 2)
            if (distance == 0)
                return true;
        return false;
    }

    bool isBackground(int position) {
        Answer& answer = answers_[static_cast<size_t>(position)];
        if (answer == Answer::Unknown)
            answer = test_(position) ? Answer::Yes : Answer::No;
        return answer == Answer::Yes;
    }

    std::function<bool(int)> test_;
    std::vector<Answer> answers_;
};

class Search {
public:
    explicit Search(const QoScan& scan) : scan_(scan), box_{{0, scan.lines}, {0, scan.samples}} {}

    Box run() {
        findLines();
        findSamples();
        return box_;
    }

private:
    void findLines() {
        Background lines(scan_.lines, [this](int line) {
            return isDark({{line, line + 1}, box_.samples});
        });
        if (takeThreshold({Head(box_.lines), box_.samples}))
            box_.lines.first = lines.findFirst();
        if (hasThreshold() || takeThreshold({Tail(box_.lines), box_.samples}))
            box_.lines.end = lines.findEnd(box_.lines.first);
    }

    void findSamples() {
        Background samples(scan_.samples, [this](int sample) {
            return isDark({box_.lines, {sample, sample + 1}});
        });
        if (hasThreshold() || takeThreshold({box_.lines, Head(box_.samples)}))
            box_.samples.first = samples.findFirst();
        if (hasThreshold() || takeThreshold({box_.lines, Tail(box_.samples)}))
            box_.samples.end = samples.findEnd(box_.samples.first);
    }

    // Once a margin has given a usable threshold it stays, so no kept answer ever goes stale.
    bool hasThreshold() const { return threshold_ <= kHighestThreshold; }

    bool takeThreshold(Box margin) {
        int64_t sum = 0;
        for (int line = margin.lines.first; line < margin.lines.end; ++line)
            for (int sample = margin.samples.first; sample < margin.samples.end; ++sample)
                sum += sumOfPlanes(line, sample);
        const int64_t count = int64_t{margin.lines.size()} * margin.samples.size() * scan_.planes();
        threshold_ = static_cast<int>(sum / count) + kAboveMargin;
        return hasThreshold();
    }

    bool isDark(Box area) const {
        const int limit = threshold_ * scan_.planes();
        int bright = 0;
        for (int line = area.lines.first; line < area.lines.end; ++line)
            for (int sample = area.samples.first; sample < area.samples.end; ++sample)
                if (sumOfPlanes(line, sample) > limit && ++bright > kStrayPixels)
                    return false;
        return true;
    }

    int sumOfPlanes(int line, int sample) const {
        int sum = 0;
        int plane = 0;
        for (const Shading& shading : scan_.shading)
            sum += shading.shade(scan_.line(line, plane++), sample);
        return sum;
    }

    const QoScan& scan_;
    Box box_;
    int threshold_ = 0;
};

} // namespace

Box FindDocument(const QoScan& scan) {
    return Search(scan).run();
}

} // namespace dov::glib
