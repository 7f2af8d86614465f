// How a sheet passes the sensor, and the raw pages that come of it.
//
// Positions on the bed are in dots at 200 dpi: `along` counts from the first scan line, `across`
// from the first sensor element.
#pragma once

#include "sensor/planes.h"

namespace dov::sim {

inline constexpr uint8_t kScanOrientation = 0xA9;
inline constexpr uint8_t kMarginSamples = 4;

// The part of the bed that one page shows, and the sensor elements that read it.
struct Region {
    bool lengthwise = true; // left edge first; otherwise bottom edge first
    double along = 0;
    double across = 0;
    int lines = 0;
    int samples = 0;
    int linesPerInch = 0;
    int firstElement = 0;
    int elementStep = 1;
};

// How much of each colour's light each of three planes sees.
using Crosstalk = std::array<std::array<double, 3>, 3>;

class Scan {
public:
    Scan(const Hardware& hardware, const Job& job, const Sheet& sheet);

    int readingsPerLine() const;
    int readings() const { return side_.lines * readingsPerLine(); }
    int samples() const { return side_.samples; }
    uint8_t resampling() const { return resampling_; }

    Region side() const { return side_; }
    Region strip() const;
    Region window(const Window& window, int planes) const;

    Bytes Sense(const ImagePage& page, const std::string& endorsement) const;
    Bytes Sense(const Region& region, Side side, const std::vector<Plane>& planes,
                const std::string& endorsement, const Crosstalk* crosstalk = nullptr) const;

private:
    struct Extent {
        double along, across;
    };
    Extent ExtentOf(bool lengthwise) const;
    Extent CentreOf(bool lengthwise) const;
    Region Detail() const;
    static void Mix(const Crosstalk& crosstalk, size_t samples, Bytes& data);
    void Look(const Region& region, Side side, const Image& page, uint8_t* out,
              size_t lineStride) const;

    const Hardware& hardware_;
    const Job& job_;
    const Sheet& sheet_;
    double width_;
    double height_;
    double bedWidth_;
    Region side_;
    uint8_t resampling_ = 0;
};

} // namespace dov::sim
