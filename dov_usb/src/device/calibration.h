#pragma once

#include "base/status.h"
#include "device/blocks.h"

#include <array>
#include <map>

namespace dov::usb {

struct DOV_DEVICE;

// One byte for each sample of a scan line. What the reader did not fill is zero.
using DOV_CAL_TABLE = std::array<uint8_t, 2592>;

// A newer reader's tables. Even ids are the front unit's, and the next id is the rear's.
class CalibrationTables {
public:
    // All zero for a table that this reader does not have.
    const DOV_CAL_TABLE& operator[](int id) const;
    DOV_CAL_TABLE& slot(int id) { return tables_[id]; }

private:
    std::map<int, DOV_CAL_TABLE> tables_;
};

// An older reader's gain pages for the current image mode: one for each colour plane.
struct CalibrationPages {
    using Page = std::array<uint8_t, 864>;

    std::array<Page, 3> front{};
    std::array<Page, 3> rear{};
};

// Fills device.config.tables with the tables that the reader's units have.
DOV_STATUS Cal_DownloadTablesV3(DOV_DEVICE& device);

// Replaces the older generation's pages, and sets its image-mode-set flag.
PublicCode Cal_LoadCoefficientsV2(DOV_DEVICE& device, ImageMode mode);

} // namespace dov::usb
