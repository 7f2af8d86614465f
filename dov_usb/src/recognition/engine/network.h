// Running a font on one character.
#pragma once

#include "recognition/engine/bit_image.h"
#include "recognition/engine/font.h"

namespace dov::ocr {

// A sum of this size moves the activation's logistic curve by one unit of its argument.
inline constexpr int kSumPerUnit = 1 << 20;
inline constexpr int kBiasScale = 256;
inline constexpr uint8_t kInkSample = 255;
// The least output that can name a character.
inline constexpr int kMinOutput = 51;

struct Reading {
    char character = kReject;
    int score = 0;
    int classes = 1;

    // The score less what chance would give, by which fonts of different sizes are compared.
    [[nodiscard]] int merit() const { return score - score / classes; }
};

// The bytes of work space that a font needs: its cell, then every layer's outputs.
size_t NetworkSize(const Font& font);

// The number of weights that a layer uses on an input block of the given size.
uint64_t WeightCount(const Layer& layer, CellSize input);

// Whether every layer has its weights and reads only what has been written before it. Only such
// a font may be run.
bool IsSoundNetwork(const Font& font);

// Copies a box's ink to the top left of a cell, row by row; what does not fit is cut off.
void Ocr_ExtractCell(const BitImage& bits, const Box& box, CellSize cell,
                     std::span<uint8_t> samples);

uint8_t Activation(int32_t sum);

// Runs the font on the cell at the start of `work`, and returns its outputs, which lie in `work`.
std::span<const uint8_t> RunNetwork(const Font& font, std::span<uint8_t> work);

Reading Ocr_EvaluateOutputs(std::span<const uint8_t> outputs, const std::string& labels);

} // namespace dov::ocr
