#include "images/resample.h"

#include <algorithm>
#include <array>
#include <vector>

namespace dov::usb {
namespace {

// An output value starts at the input `base` and goes part of the way to the input `other`.
// Divisions truncate towards zero, so it stays nearer to its base; only Mean rounds down.
enum class Step : uint8_t { None, Half, Third, Quarter, Mean };

struct Tap {
    uint32_t base = 0;
    uint32_t other = 0;
    Step step = Step::None;
};

constexpr uint8_t Blend(int base, int other, Step step) {
    switch (step) {
    case Step::Half: return static_cast<uint8_t>(base + (other - base) / 2);
    case Step::Third: return static_cast<uint8_t>(base + (other - base) / 3);
    case Step::Quarter: return static_cast<uint8_t>(base + (other - base) / 4);
    case Step::Mean: return static_cast<uint8_t>((base + other) / 2);
    case Step::None: break;
    }
    return static_cast<uint8_t>(base);
}

// The outputs of one group of inputs A, B, C, D. A tap may reach into the next group.
struct Rule {
    Ratio ratio;
    std::array<Tap, 4> taps;

    // The tap of one output among `inputs` inputs, the last of which is its own successor.
    Tap tapOf(uint32_t output, uint32_t inputs) const {
        const uint32_t group = output / ratio.out * ratio.in;
        const Tap& tap = taps[output % ratio.out];
        return {std::min(group + tap.base, inputs - 1), std::min(group + tap.other, inputs - 1),
                tap.step};
    }
};

enum Input : uint32_t { A, B, C, D };
constexpr Rule kRules[] = {
    {{3, 2}, {{{A}, {B, A, Step::Third}, {B, C, Step::Third}}}},
    {{1, 2}, {{{A, B, Step::Half}}}},
    {{2, 3}, {{{A}, {B, C, Step::Half}}}},
    {{3, 4}, {{{A}, {B, C, Step::Third}, {D, C, Step::Third}}}},
    {{4, 3}, {{{A}, {B, A, Step::Quarter}, {B, C, Step::Half}, {C, D, Step::Quarter}}}},
    {{2, 1}, {{{A}, {A, B, Step::Mean}}}},
};

void ResampleRows(const DOV_IMAGE_OBJECT& from, const Rule& rule, DOV_IMAGE_OBJECT& to) {
    std::copy(from.calibration().begin(), from.calibration().end(), to.calibration().begin());

    // A scan line holds its planes in turn, so blending whole lines keeps the planes apart.
    const size_t length = size_t{from.header().planes()} * from.header().samples;
    uint8_t* out = to.pixels().data();
    for (uint32_t line = 0; line < to.header().scanLines; ++line, out += length) {
        const Tap tap = rule.tapOf(line, from.header().scanLines);
        const uint8_t* base = from.pixels().data() + tap.base * length;
        const uint8_t* other = from.pixels().data() + tap.other * length;
        for (size_t i = 0; i < length; ++i)
            out[i] = Blend(base[i], other[i], tap.step);
    }
}

void ResampleColumns(const DOV_IMAGE_OBJECT& from, const Rule& rule, DOV_IMAGE_OBJECT& to) {
    std::vector<Tap> taps(to.header().samples);
    for (uint32_t sample = 0; sample < taps.size(); ++sample)
        taps[sample] = rule.tapOf(sample, from.header().samples);

    // The calibration rows have the pixel rows' length, and lie directly before them.
    const std::span<const uint8_t> rows = from.bytes().subspan(sizeof(raw::DOV_QO_HEADER));
    uint8_t* out = to.calibration().data();
    for (size_t start = 0; start < rows.size(); start += from.header().samples) {
        const uint8_t* row = rows.data() + start;
        for (const Tap& tap : taps)
            *out++ = Blend(row[tap.base], row[tap.other], tap.step);
    }
}

// One pass: `extent` is the header's count that it changes.
DOV_STATUS Resample(DOV_IMAGE_OBJECT& image, Ratio& ratio, uint32_t raw::DOV_QO_HEADER::*extent,
                    void (*pass)(const DOV_IMAGE_OBJECT&, const Rule&, DOV_IMAGE_OBJECT&)) {
    if (ratio == Ratio{})
        return DOV_ST_OK;
    const Rule* rule = std::find_if(std::begin(kRules), std::end(kRules),
                                    [&](const Rule& each) { return each.ratio == ratio; });
    if (rule == std::end(kRules))
        return DOV_ST_BAD_VALUE;

    raw::DOV_QO_HEADER header = image.header();
    header.*extent = ratio.resampled(header.*extent);
    if (header.*extent == 0)
        return DOV_ST_IMAGE_EMPTY;

    DOV_IMAGE_OBJECT result;
    DOV_TRY(result.reset(header));
    pass(image, *rule, result);
    ratio = {};
    return image.replaceWith(std::move(result));
}

} // namespace

DOV_STATUS Img_Resample(DOV_IMAGE_OBJECT& image) {
    if (!image.holdsImage())
        return DOV_ST_WRONG_STATE;
    DOV_TRY(Resample(image, image.ratios.rows, &raw::DOV_QO_HEADER::scanLines, ResampleRows));
    return Resample(image, image.ratios.columns, &raw::DOV_QO_HEADER::samples, ResampleColumns);
}

DOV_STATUS Img_ReorderPlanes(DOV_IMAGE_OBJECT& image) {
    if (!image.holdsImage())
        return DOV_ST_WRONG_STATE;
    const raw::DOV_QO_HEADER five = image.header();
    const bool swapped = five.type == raw::QoType::FivePlaneSwapped;
    if (!swapped && five.type != raw::QoType::FivePlane)
        return DOV_ST_OK;

    raw::DOV_QO_HEADER three = five;
    three.type = swapped ? raw::QoType::ColorSwapped : raw::QoType::Color;
    DOV_IMAGE_OBJECT result;
    DOV_TRY(result.reset(three));

    uint8_t* out = result.calibration().data();
    const auto keep = [&](std::span<const uint8_t> rows, size_t first, size_t count) {
        out = std::copy_n(rows.data() + first * five.samples, count * five.samples, out);
    };
    const raw::ShadingMode& shading = raw::kShadingModes[five.shadingMode];
    keep(image.calibration(), 0, shading.gainRows(three.planes()));
    keep(image.calibration(), shading.gainRows(five.planes()), shading.darkRows(three.planes()));
    for (size_t line = 0; line < five.scanLines; ++line) {
        keep(image.pixels(), line * five.planes(), 2);
        keep(image.pixels(), line * five.planes() + (swapped ? 3 : 2), 1);
    }
    return image.replaceWith(std::move(result));
}

} // namespace dov::usb
