#pragma once

#include <dov_usb.h>

#include <string_view>

#include "capabilities/dev_caps.h"
#include "capabilities/table.h"

namespace dov::ds {

struct Model {
    std::string_view name;
    PaperSize paper;
    bool has300Dpi = false;
    bool lastPageFirst = false;

    // Its sensor sees a cheque on its end, where an A4 reader's sees a page upright.
    [[nodiscard]] bool takesCheques() const { return paper.heightCm < kA4.heightCm; }
};

// Null for a model that the source does not drive.
const Model* KnownModel(std::string_view name);

// Raises EXGEN_BADVALUE for a model that the source does not drive.
Model FindModel(std::string_view name);

// What the source learns about a reader when it opens it.
struct ModelInfo {
    Model model;
    DOV_REG_HWCONFIG_EX hardware{};

    [[nodiscard]] bool detectsBorders() const { return hardware.dovp != 0; }
    // Otherwise the device library delivers them processed, as images of dov_img.
    [[nodiscard]] bool sendsRawImages() const { return (hardware.cfg1 & 1) == 0; }
    [[nodiscard]] bool readsOpticalCodelines() const { return hardware.ocr == 1; }
    [[nodiscard]] bool leavesOpticalCodelinesToHost() const { return hardware.ocr == 3; }
};

// Fits the capabilities of a new opening to the reader.
void ApplyModelCaps(const ModelInfo& reader, CDevCaps& caps);

} // namespace dov::ds
