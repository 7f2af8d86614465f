/*
 * Runs a font's network on one character cell and picks the character from its outputs. One byte
 * array holds the cell's samples first, then each layer's outputs behind those of the layer
 * before, and Wiring tracks where the current layer reads and writes. IsSoundNetwork walks the
 * same wiring and checks the sizes ahead of time, because the running code indexes without checks.
 * The work space needs NetworkSize bytes, with the samples at its front before RunNetwork is
 * called.
 */
#include "recognition/engine/network.h"

#include <array>
#include <bit>

namespace dov::ocr {
namespace {

constexpr uint64_t kMaxNetworkSize = 65535;

// min(255, floor(256 / (1 + exp(-(i - 128) / 16))))
// clang-format off
constexpr std::array<uint8_t, 256> kLogistic{
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   1,   1,   1,   1,   1,   1,   1,   1,
      1,   1,   1,   2,   2,   2,   2,   2,   2,   2,   3,   3,   3,   3,   4,   4,
      4,   4,   5,   5,   5,   6,   6,   7,   7,   7,   8,   8,   9,  10,  10,  11,
     12,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  23,  24,  25,  27,  28,
     30,  32,  34,  35,  37,  39,  42,  44,  46,  49,  51,  54,  57,  59,  62,  65,
     68,  72,  75,  78,  82,  85,  89,  92,  96, 100, 104, 108, 112, 116, 120, 124,
    128, 131, 135, 139, 143, 147, 151, 155, 159, 163, 166, 170, 173, 177, 180, 183,
    187, 190, 193, 196, 198, 201, 204, 206, 209, 211, 213, 216, 218, 220, 221, 223,
    225, 227, 228, 230, 231, 232, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243,
    243, 244, 245, 245, 246, 247, 247, 248, 248, 248, 249, 249, 250, 250, 250, 251,
    251, 251, 251, 252, 252, 252, 252, 253, 253, 253, 253, 253, 253, 253, 254, 254,
    254, 254, 254, 254, 254, 254, 254, 254, 254, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
};
// clang-format on

// Sums wrap at 32 bits, which only unsigned arithmetic may do.
using Sum = uint32_t;

// Sides of 65535 multiply to 4294836225, too much for a 32-bit signed number, so sizes are
// multiplied in 64 bits until they are checked.
uint64_t WideArea(CellSize size) {
    return static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
}

// Where in the work space a layer reads and writes.
struct Wiring {
    explicit Wiring(CellSize cell)
        : inputSize(cell), output(static_cast<size_t>(WideArea(cell))), group(output) {}

    // Take a cell of 192 samples and two layers of 50 outputs, of which the second ends the group.
    // The first step gives input 192 and output 242, the second input 192 and output 292, so a
    // third layer finds plane 0 at 192 and plane 1 at 242. The input is set first because it needs
    // the old offsets.
    void stepOver(const Layer& layer) {
        input = layer.endsGroup ? group : output;
        inputSize = layer.output;
        output += static_cast<size_t>(layer.output.area());
        group = layer.endsGroup ? output : group;
    }

    size_t input = 0;
    CellSize inputSize;
    size_t output;
    size_t group;
};

// 256 products of a byte and a 16-bit weight always fit a signed sum, which vectorises well.
Sum DotProduct(const uint8_t* samples, const int16_t* weights, size_t count) {
    // At worst 256 * 255 * 32768 = 2139095040, just below the signed limit of 2147483647.
    constexpr size_t kSafeTerms = 256;
    Sum sum = 0;
    for (size_t first = 0; first < count; first += kSafeTerms) {
        const size_t end = std::min(count, first + kSafeTerms);
        int32_t part = 0;
        for (size_t i = first; i < end; ++i) {
            part += static_cast<int16_t>(samples[i]) * weights[i];
        }
        sum += static_cast<Sum>(part);
    }
    return sum;
}

Sum WindowSum(const Layer& layer, const uint8_t* planes, CellSize plane, size_t index) {
    const auto columns = static_cast<size_t>(layer.output.width);
    const auto stride = static_cast<size_t>(plane.width);
    const auto windowWidth = static_cast<size_t>(layer.window.width);
    const auto windowHeight = static_cast<size_t>(layer.window.height);
    const size_t x = index % columns * static_cast<size_t>(layer.step.width);
    const size_t y = index / columns * static_cast<size_t>(layer.step.height);
    // A window that overhangs the plane adds nothing, which leaves the output to its bias. In a
    // plane 12 wide, a window of 5 with step 4 fits at x = 0 and 4 but not at 8.
    if (x + windowWidth > stride || y + windowHeight > static_cast<size_t>(plane.height)) {
        return 0;
    }
    Sum sum = 0;
    // Each turn clears the lowest set bit: mask 5 visits planes 0 and 2, both with the same
    // weights.
    for (uint32_t mask = layer.planeMask; mask != 0; mask &= mask - 1) {
        const auto planeStart = static_cast<size_t>(std::countr_zero(mask)) * plane.area();
        for (size_t row = 0; row < windowHeight; ++row) {
            for (size_t column = 0; column < windowWidth; ++column) {
                const int weight =
                    layer.weights[layer.weightPerTap ? row * windowWidth + column : 0];
                sum +=
                    static_cast<Sum>(planes[planeStart + (y + row) * stride + x + column] * weight);
            }
        }
    }
    return sum;
}

void RunLayer(const Layer& layer, const Wiring& wiring, std::span<uint8_t> work) {
    const uint8_t* input = &work[wiring.input];
    const auto inputs = static_cast<size_t>(wiring.inputSize.area());
    for (size_t i = 0; i < layer.biases.size(); ++i) {
        const Sum sum =
            static_cast<Sum>(layer.biases[i] * kBiasScale) +
            (layer.planeMask == 0 ? DotProduct(input, &layer.weights[i * inputs], inputs)
                                  : WindowSum(layer, input, wiring.inputSize, i));
        work[wiring.output + i] = Activation(static_cast<int32_t>(sum));
    }
}

bool IsSoundLayer(const Layer& layer, const Wiring& wiring) {
    const uint64_t outputs = WideArea(layer.output);
    // Counts up to the highest plane used, gaps included: mask 5 needs room for 3 planes, though
    // it reads 2.
    const auto planes = static_cast<uint64_t>(std::bit_width(layer.planeMask));
    const bool moves = layer.planeMask == 0 || (layer.step.width > 0 && layer.step.height > 0);
    return outputs > 0 && wiring.output + outputs <= kMaxNetworkSize && moves &&
           layer.biases.size() == outputs &&
           layer.weights.size() >= WeightCount(layer, wiring.inputSize) &&
           wiring.input + planes * WideArea(wiring.inputSize) <= wiring.output;
}

} // namespace

// Adding in int relies on a network that IsSoundNetwork accepted, whose total is at most 65535.
size_t NetworkSize(const Font& font) {
    int size = font.cell.area();
    for (const Layer& layer : font.layers) {
        size += layer.output.area();
    }
    return static_cast<size_t>(size);
}

uint64_t WeightCount(const Layer& layer, CellSize input) {
    if (layer.planeMask == 0) {
        return WideArea(layer.output) * WideArea(input);
    }
    return layer.weightPerTap ? WideArea(layer.window) : 1;
}

bool IsSoundNetwork(const Font& font) {
    if (font.layers.empty() || WideArea(font.cell) == 0 || WideArea(font.cell) > kMaxNetworkSize) {
        return false;
    }
    Wiring wiring(font.cell);
    for (const Layer& layer : font.layers) {
        if (!IsSoundLayer(layer, wiring)) {
            return false;
        }
        wiring.stepOver(layer);
    }
    return true;
}

// Copies without scaling from the box's top left corner: a smaller box is padded with 0 on the
// right and below, a larger one is cut off there. The samples must have room for the whole cell.
void Ocr_ExtractCell(const BitImage& bits, const Box& box, CellSize cell,
                     std::span<uint8_t> samples) {
    auto sample = samples.begin();
    for (int y = box.top; y < box.top + cell.height; ++y) {
        for (int x = box.left; x < box.left + cell.width; ++x) {
            *sample++ = y <= box.bottom && x <= box.right && bits.ink(x, y) ? kInkSample : 0;
        }
    }
}

// The sum's upper 16 bits choose a table entry, and a remainder in the lower bits averages it with
// the next. Sum 0 gives entry 128, which is 128; sum 1 gives (128 + 131) / 2 = 129.
uint8_t Activation(int32_t sum) {
    const int below = (sum >> 16) + 128;
    // Leaving early also keeps the second index within the table and the addition of 0xFFFF from
    // overflowing.
    if (below <= 0 || below >= 255) {
        return below <= 0 ? 0 : 255;
    }
    const int above = ((sum + 0xFFFF) >> 16) + 128;
    return static_cast<uint8_t>(
        (kLogistic[static_cast<size_t>(below)] + kLogistic[static_cast<size_t>(above)]) / 2);
}

std::span<const uint8_t> RunNetwork(const Font& font, std::span<uint8_t> work) {
    Wiring wiring(font.cell);
    size_t lastGroup = 0;
    for (const Layer& layer : font.layers) {
        RunLayer(layer, wiring, work);
        lastGroup = wiring.group;
        wiring.stepOver(layer);
    }
    // A view into the work space, from the last group's first output; that is the last layer's own
    // when it stands alone in its group.
    return work.subspan(lastGroup, font.layers.back().biases.size());
}

Reading Ocr_EvaluateOutputs(std::span<const uint8_t> outputs, const std::string& labels) {
    int best = 0;
    int second = 0;
    size_t winner = 0;
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Runs before the best changes, so that a best that is overtaken becomes second. Outputs
        // 10, 200 and 90 leave 200 and 90; 90 is below 200 / 2, and the reading's second number is
        // (200 - 90) * 200 = 22000. Two equal top outputs give a reject, as do outputs that are
        // all 0.
        second = std::max(second, std::min<int>(best, outputs[i]));
        if (outputs[i] > best) {
            best = outputs[i];
            winner = i;
        }
    }
    const bool clear = best >= kMinOutput && second < best / 2;
    const bool labelled = winner < labels.size() && labels[winner] != '\0';
    return {clear && labelled ? labels[winner] : kReject, (best - second) * best,
            static_cast<int>(outputs.size())};
}

} // namespace dov::ocr
