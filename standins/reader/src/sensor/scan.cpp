/*
 * Simulates the passage of a sheet over the sensor and produces raw, uncorrected pages. The
 * constructor fixes the geometry of the full side; strip() and window() derive smaller regions
 * from it. Sense lights the sheet once for each plane, has Look sample it into interleaved lines,
 * mixes the colours if asked, and last applies the sensor's unevenness. Scan keeps references to
 * the hardware, job and sheet, so these must outlive it.
 */
#include "sensor/scan.h"

#include "paper/sheet.h"
#include "sensor/calibration.h"
#include "sensor/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dov::sim {
namespace {

constexpr int kBedDpi = 200;
constexpr int kLeadIn = 24; // background before and behind the sheet
constexpr int kLongestScan = 2600;
constexpr int kStripHeight = 128;
constexpr int kWindowUnit = Window::kUnitDots;

// What the host is asked to do to lines and samples.
constexpr uint8_t kStretchLines = 0x01;
constexpr uint8_t kStretchSamples = 0x10;
// Contains the bit of kStretchSamples, so a test for that bit alone does not tell the two apart.
constexpr uint8_t kShrinkSamples = 0x30;

struct Resolution {
    int along, across;
};

Resolution ResolutionOf(int code) {
    switch (code) {
    case 1: return {100, 200};
    case 3: return {200, 100};
    case 4: return {100, 100};
    case 7: return {300, 300};
    default: return {200, 200};
    }
}

// Division drops the remainder, so 1407 becomes 1392 for a multiple of 16. This rounds down only
// for values that are not negative.
int RoundDown(int value, int multiple) {
    return value / multiple * multiple;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

Scan::Scan(const Hardware& hardware, const Job& job, const Sheet& sheet)
    : hardware_(hardware), job_(job), sheet_(sheet), width_(SheetSize(sheet).width),
      height_(SheetSize(sheet).height),
      bedWidth_(1.0 * hardware.sensorElements() * kBedDpi / hardware.sensorDpi()) {
    const Resolution wanted = ResolutionOf(job.resolution);
    // An A4 reader takes the sheet bottom first, unless it is too wide for the bed and turning it
    // makes it narrower.
    side_.lengthwise = !hardware.isA4() || (width_ > bedWidth_ && height_ < width_);
    side_.linesPerInch = std::min(wanted.along, hardware.sensorDpi());
    side_.elementStep = wanted.across == 100 ? 2 : 1;
    side_.samples = hardware.sensorElements() / side_.elementStep;
    // A straight sheet 1400 dots long gives 1448 dots with its background, hence 1448 lines at 200
    // per inch or 724 at 100. The cap applies to the length in dots, before it becomes lines.
    const double length =
        std::min<double>(ExtentOf(side_.lengthwise).along + 2 * kLeadIn, kLongestScan);
    side_.lines = RoundDown(static_cast<int>(length * side_.linesPerInch / kBedDpi), 2);

    // What the sensor really delivers is compared with what the job wants. Resolution code 7 on a
    // 200 dpi sensor gives 0x11, both stretched; 200 dpi samples from a 300 dpi sensor give 0x30.
    const int samplesPerInch = hardware.sensorDpi() / side_.elementStep;
    if (wanted.along > side_.linesPerInch)
        resampling_ |= kStretchLines;
    if (wanted.across != samplesPerInch)
        resampling_ |= wanted.across > samplesPerInch ? kStretchSamples : kShrinkSamples;
}

int Scan::readingsPerLine() const {
    switch (job_.imageMode) {
    case ImageMode::Colour: return 3;
    case ImageMode::GreyUltraviolet:
        // The sides share one line clock, and a unit that also reads with the lamp off sets it.
        for (const Side side : {Side::Front, Side::Rear}) {
            if (hardware_.unit(side) == ScannerUnit::UltravioletPair)
                return 3;
        }
        return 2;
    case ImageMode::ColourUltraviolet: return 5;
    case ImageMode::GreyInfrared: return 2;
    case ImageMode::ColourInfrared: return 4;
    default: return 1;
    }
}

// The upright box around the skewed sheet. A sheet of 1400 by 640 dots at one degree either way
// needs about 1411 by 664.
Scan::Extent Scan::ExtentOf(bool lengthwise) const {
    const double cos = std::abs(std::cos(Radians(sheet_.skew)));
    const double sin = std::abs(std::sin(Radians(sheet_.skew)));
    const double wide = width_ * cos + height_ * sin;
    const double high = height_ * cos + width_ * sin;
    return lengthwise ? Extent{wide, high} : Extent{high, wide};
}

// A sheet runs lengthwise on the deck, and bottom first in the middle of the bed.
Scan::Extent Scan::CentreOf(bool lengthwise) const {
    const Extent extent = ExtentOf(lengthwise);
    // Lengthwise, the sheet's edge lies the deck gap short of the bed's far end. In the middle of
    // the bed the start is rounded to a whole dot, as a half dot would force a straight page
    // through interpolation.
    const double start = lengthwise ? bedWidth_ - hardware_.deckGap() - extent.across
                                    : std::floor((bedWidth_ - extent.across) / 2);
    return {kLeadIn + extent.along / 2, start + extent.across / 2};
}

// Windows and the strip keep the sensor's full resolution.
Region Scan::Detail() const {
    return {.linesPerInch = std::max(side_.linesPerInch, kBedDpi)};
}

// Measured lengthwise, whatever the orientation of the full side, and without the background that
// the side has before and behind the sheet.
Region Scan::strip() const {
    const int dpi = hardware_.sensorDpi();
    Region strip = Detail();
    strip.along = kLeadIn;
    const double length = std::min<double>(ExtentOf(true).along, kLongestScan);
    strip.lines = RoundDown(static_cast<int>(length * strip.linesPerInch / kBedDpi), 6);
    strip.samples = kStripHeight * dpi / kBedDpi;
    strip.across = bedWidth_ - hardware_.deckGap() - kStripHeight;
    strip.firstElement = RoundDown(static_cast<int>(strip.across) * dpi / kBedDpi, 16);
    return strip;
}

// The window's size follows from the scan's, in whole readings and in groups of 16 samples.
Region Scan::window(const Window& window, int planes) const {
    // Job units are converted at the job's own resolution, but at no less than 200 per inch: 30
    // dots at 300 per inch become 20 lines at 200. Multiplying before dividing keeps the fraction
    // until the end.
    Region region = Detail();
    const int unitsPerInch = std::max(ResolutionOf(job_.resolution).along, kBedDpi);
    const auto readings = [&](int units) {
        return units * kWindowUnit * planes * region.linesPerInch / unitsPerInch;
    };
    const auto elements = [&](int units) {
        return units * kWindowUnit * hardware_.sensorDpi() / unitsPerInch;
    };
    const int allReadings = side_.lines * planes * region.linesPerInch / side_.linesPerInch;
    // A window that starts beyond the scan ends up with zero lines or samples, not with a negative
    // size, and Sense then returns no data.
    const int readingsLeft = std::max(allReadings - readings(window.x), 0);
    region.lines = std::min(readings(window.width), readingsLeft) / planes;

    const int below = RoundDown(elements(window.y), kWindowUnit);
    const int elementsLeft = std::max(hardware_.sensorElements() - below, 0);
    region.samples = RoundDown(std::min(elements(window.height), elementsLeft), kWindowUnit);
    // The vertical offset counts back from the last element. With 1280 elements, an offset of 160
    // and a height of 320, the window covers elements 800 to 1119.
    region.firstElement = elementsLeft - region.samples;

    // The horizontal offset counts back from the sheet's trailing edge. At 200 lines per inch, a
    // sheet of 1400 dots with offset 100 and width 300 starts its window at 24 + 1400 - 400 =
    // 1024.
    const int linesToEdge = readings(window.x) / planes + region.lines;
    region.along =
        kLeadIn + ExtentOf(true).along - 1.0 * linesToEdge * kBedDpi / region.linesPerInch;
    // Taking off the deck gap makes a window with offset zero end at the sheet's edge instead of
    // the bed's.
    region.across =
        1.0 * region.firstElement * kBedDpi / hardware_.sensorDpi() - hardware_.deckGap();
    return region;
}

Bytes Scan::Sense(const ImagePage& page, const std::string& endorsement) const {
    const auto planes = PlanesOf(hardware_, job_, page, side_.linesPerInch == 100);
    const auto count = static_cast<int>(planes.size());
    const Region region = page.content == Content::Strip     ? strip()
                          : page.content == Content::Window1 ? window(job_.windows[0], count)
                          : page.content == Content::Window2 ? window(job_.windows[1], count)
                                                             : side_;
    return Sense(region, page.side, planes, endorsement);
}

Bytes Scan::Sense(const Region& region, Side side, const std::vector<Plane>& planes,
                  const std::string& endorsement, const Crosstalk* crosstalk) const {
    // A line holds the samples of its first plane, then those of the next, so a plane's following
    // line begins one stride further on.
    const size_t lineStride = planes.size() * region.samples;
    Bytes data(lineStride * region.lines);
    for (size_t p = 0; p < planes.size() && !data.empty(); ++p) {
        Look(region, side, Illuminate(sheet_, side, planes[p].light, endorsement),
             data.data() + p * region.samples, lineStride);
    }
    if (crosstalk && planes.size() == crosstalk->size())
        Mix(*crosstalk, static_cast<size_t>(region.samples), data);
    // The tables come after the mixing, because crosstalk acts on the light and the tables on the
    // element that receives it.
    for (size_t p = 0; p < planes.size() && !data.empty(); ++p) {
        uint8_t* first = data.data() + p * region.samples;
        const Response response(hardware_, planes[p].gainTable, planes[p].darkTable,
                                region.firstElement, region.elementStep, region.samples);
        for (int line = 0; line < region.lines; ++line)
            response.Apply(first + line * lineStride);
    }
    return data;
}

// Each plane of a line sees some of the light of the others.
void Scan::Mix(const Crosstalk& crosstalk, size_t samples, Bytes& data) {
    const size_t planes = crosstalk.size();
    for (size_t line = 0; (line + 1) * planes * samples <= data.size(); ++line) {
        uint8_t* first = data.data() + line * planes * samples;
        for (size_t s = 0; s < samples; ++s) {
            // The line is overwritten in place, so the mixing needs a copy of the original light.
            double light[3];
            for (size_t p = 0; p < planes; ++p)
                light[p] = first[p * samples + s];
            for (size_t p = 0; p < planes; ++p) {
                double mixed = 0;
                for (size_t q = 0; q < planes; ++q)
                    mixed += crosstalk[p][q] * light[q];
                // Light of 200, 100 and 50 under the row 0.8, 0.1, 0.1 gives 175. The clamp
                // precedes the cast, which is undefined for a value outside the byte's range.
                first[p * samples + s] = static_cast<uint8_t>(std::clamp(mixed + 0.5, 0.0, 255.0));
            }
        }
    }
}

void Scan::Look(const Region& region, Side side, const Image& page, uint8_t* out,
                size_t lineStride) const {
    const Extent centre = CentreOf(region.lengthwise);
    const double lineDots = 1.0 * kBedDpi / region.linesPerInch;
    const double sampleDots = 1.0 * kBedDpi * region.elementStep / hardware_.sensorDpi();
    const double scale = 1.0 * page.dpi / kBedDpi;
    const double cos = std::cos(Radians(sheet_.skew)) * scale;
    const double sin = std::sin(Radians(sheet_.skew)) * scale;
    const double mirror = side == Side::Rear ? -1 : 1;

    const auto onPage = [&](int line, int sample) {
        const double along = region.along + (line + 0.5) * lineDots - centre.along;
        const double across = region.across + (sample + 0.5) * sampleDots - centre.across;
        const double right = region.lengthwise ? along : across;
        const double down = region.lengthwise ? across : -along;
        return Point{mirror * (right * cos + down * sin) + (page.width - 1) / 2.0,
                     down * cos - right * sin + (page.height - 1) / 2.0};
    };
    // The mapping is linear, so the first two samples determine the rest of the line.
    for (int line = 0; line < region.lines; ++line)
        SampleAlong(page, onPage(line, 0), onPage(line, 1),
                    {out + line * lineStride, static_cast<size_t>(region.samples)});
}

} // namespace dov::sim
