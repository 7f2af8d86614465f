#pragma once

#include "train/real_examples.h"

namespace dov::fonts {

// What the committed set was trained on.
inline constexpr size_t kExamplesPerFont = 3'000'000;

// The share of an E13B font's examples that real lines give, when there are any.
inline constexpr float kRealShare = 0.5F;

// Trains the font from fixed seeds, the E13B fonts also on the real lines.
ocr::Font TrainFont(const Repertoire& font, size_t examples,
                    const std::vector<LabelledLine>& realLines = {});

} // namespace dov::fonts
