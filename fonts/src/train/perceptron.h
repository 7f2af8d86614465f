// Training a fully connected network in floating point, for the engine to run in integers.
#pragma once

#include "train/examples.h"

namespace dov::fonts {

struct Schedule {
    std::vector<int> hiddenLayers; // The number of units in each.
    int epochs = 0;
    uint64_t seed = 0;
};

// The layers of a font with `classes` outputs.
std::vector<ocr::Layer> TrainLayers(ocr::CellSize cell, int classes, const Schedule& schedule,
                                    std::vector<Example> examples);

} // namespace dov::fonts
