// What an image mode means for the data that the sensor delivers.
#pragma once

#include "device/device.h"
#include "images/kinds.h"

namespace dov::usb {

struct Dpi {
    uint16_t x; // along the transport
    uint16_t y; // along the sensor
};

// None for the one resolution that differs between the sides.
std::optional<Dpi> DpiOf(Resolution resolution);

inline constexpr size_t kMaxPlanes = 5;

struct SensorPlanes {
    uint32_t planes = 1;   // in each scan line of the image's page
    uint32_t readings = 1; // that the reader counts for each scan line
    std::array<const DOV_CAL_TABLE*, kMaxPlanes> gain{}; // red, green, blue, then the others
    std::array<const DOV_CAL_TABLE*, kMaxPlanes> dark{};
};

// The planes and calibration tables of one image; docs/protocol.md has the table.
// DOV_ST_NO_IMAGE with the images off, DOV_ST_BAD_VALUE for a mode that cannot be.
DOV_STATUS Img_DescribePlanes(const DOV_DEVICE& device, ImageKind kind, const DocumentInfo& info,
                              SensorPlanes& sensor);

// The samples at the two ends of a scan line that the paper guides hide.
struct Margins {
    uint32_t left = 0;
    uint32_t right = 0;
};
Margins Img_Margins(const DOV_DEVICE& device, const DocumentInfo& info);

// An index into raw::kShadingModes; DOV_ST_BAD_VALUE when the reader names none of its own.
DOV_STATUS Img_ShadingMode(const DOV_DEVICE& device, const DocumentInfo& info, uint8_t& mode);

} // namespace dov::usb
