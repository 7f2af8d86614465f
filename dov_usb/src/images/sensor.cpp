/*
 * Works out what the sensor delivers for an image: planes, readings for each scan line and
 * calibration tables, along with resolution, margins and shading mode. Img_DescribePlanes turns
 * the kind into a light, lets FindRow choose a constant row, and points the result at the device's
 * own tables. Margins and shading mode also depend on the firmware level.
 */
#include "images/sensor.h"

namespace dov::usb {
namespace {

enum class Light : uint8_t { Visible, LampOff, Ultraviolet, Infrared };

Light LightOf(ImageKind kind) {
    if (IsCompanion(kind))
        return Light::LampOff;
    if (IsUltraviolet(kind))
        return Light::Ultraviolet;
    return IsInfrared(kind) ? Light::Infrared : Light::Visible;
}

using TableIds = std::array<uint8_t, kMaxPlanes>; // the front unit's

// `planes` is what the image's page holds and `readings` what the reader counts for a scan line.
// They can differ: a UvGrey page has one plane but two readings.
struct PlaneRow {
    ImageMode mode;
    bool secondSet;
    Light light;
    uint8_t planes;
    uint8_t readings;
    TableIds gain;
    TableIds dark;
};

using enum ImageMode;
using enum Light;

// Each mode's visible row comes first. It also serves for a light that the mode lacks, whose
// image the reader then says that it does not have.
// clang-format off
constexpr PlaneRow kPlaneRows[] = {
    {Grey,       false, Visible,     1, 1, {96},                      {128}},
    {Grey,       true,  Visible,     1, 1, {144},                     {160}},
    {SecondGrey, false, Visible,     1, 1, {98},                      {130}},
    {SecondGrey, true,  Visible,     1, 1, {146},                     {162}},
    {Colour,     false, Visible,     3, 3, {100, 102, 104},           {134, 136, 138}},
    {Colour,     true,  Visible,     3, 3, {148, 150, 152},           {164, 168, 170}},
    {UvGrey,     false, Visible,     1, 2, {96},                      {128}},
    {UvGrey,     false, LampOff,     1, 2, {176},                     {140}},
    {UvGrey,     false, Ultraviolet, 1, 2, {178},                     {140}},
    {UvColour,   false, Visible,     5, 5, {100, 102, 104, 180, 182}, {134, 136, 138, 142, 142}},
    {UvColour,   false, LampOff,     1, 5, {180},                     {142}},
    {UvColour,   false, Ultraviolet, 1, 5, {182},                     {142}},
    {IrGrey,     false, Visible,     1, 2, {192},                     {208}},
    {IrGrey,     false, Infrared,    1, 2, {194},                     {210}},
    {IrColour,   false, Visible,     4, 4, {196, 198, 200, 202},      {212, 214, 216, 218}},
    {IrColour,   false, Infrared,    1, 4, {202},                     {218}},
};
// clang-format on

const PlaneRow* FindRow(const DocumentInfo& info, Light light) {
    const PlaneRow* found = nullptr;
    for (const PlaneRow& row : kPlaneRows) {
        // The mode's first row is taken provisionally, and a later one replaces it only if its
        // light matches: UvGrey with Infrared stays on the visible row. UvGrey with a non-zero
        // secondUnit matches no row, which gives null.
        const bool ofMode = row.mode == info.mode && row.secondSet == (info.secondUnit != 0);
        if (ofMode && (!found || row.light == light))
            found = &row;
    }
    return found;
}

} // namespace

std::optional<Dpi> DpiOf(Resolution resolution) {
    switch (resolution) {
    case Resolution::Dpi100x200: return Dpi{100, 200};
    case Resolution::Dpi200: return Dpi{200, 200};
    case Resolution::Dpi200x100: return Dpi{200, 100};
    case Resolution::Dpi100: return Dpi{100, 100};
    case Resolution::Dpi300: return Dpi{300, 300};
    default: return std::nullopt;
    }
}

DOV_STATUS Img_DescribePlanes(const DOV_DEVICE& device, ImageKind kind, const DocumentInfo& info,
                              SensorPlanes& sensor) {
    if (info.mode == Off)
        return DOV_ST_NO_IMAGE;
    const PlaneRow* row = FindRow(info, LightOf(kind));
    if (!row)
        return DOV_ST_BAD_VALUE;

    // The reader keeps one count for both sides, so a reading with the lamp off adds to both: a
    // unit that takes only two readings is counted in threes beside one that takes three.
    const bool takesPairs =
        device.config.frontUnit == UnitKind::UvPair || device.config.rearUnit == UnitKind::UvPair;
    sensor = {.planes = row->planes, .readings = row->readings};
    // Two readings become three, so Build makes 300 scan lines of 900 readings, not 450.
    if (info.mode == UvGrey && takesPairs)
        ++sensor.readings;

    const bool rear = IsRear(kind);
    for (size_t plane = 0; plane < sensor.planes; ++plane) {
        // `rear` adds 0 or 1, because a rear table directly follows its front one: 96 gives 97.
        // The pointers lead into the device's configuration and last no longer than it does.
        sensor.gain[plane] = &device.config.tables[row->gain[plane] + rear];
        sensor.dark[plane] = &device.config.tables[row->dark[plane] + rear];
    }
    return DOV_ST_OK;
}

Margins Img_Margins(const DOV_DEVICE& device, const DocumentInfo& info) {
    const uint32_t low = info.marginsLow;
    const uint32_t high = device.firmwareLevel >= 127 ? info.marginsHigh : 0;
    // The low half of both bytes belongs to the left margin, the high half to the right. With low
    // 0x8A and high 0x21, left is 16 + 10 = 26 and right is 32 + 8 = 40. Below level 127 neither
    // exceeds 15.
    return {.left = (high & 0x0F) * 16 + (low & 0x0F), .right = (high >> 4) * 16 + (low >> 4)};
}

DOV_STATUS Img_ShadingMode(const DOV_DEVICE& device, const DocumentInfo& info, uint8_t& mode) {
    // Up to level 115 the reader's field is ignored: below 114 gives 2, while 114 and 115 give 3.
    // Above that, `mode` is written even when its value is refused.
    if (device.firmwareLevel <= 115) {
        mode = device.firmwareLevel < 114 ? 2 : 3;
        return DOV_ST_OK;
    }
    mode = info.shadingMode;
    return mode >= 3 && mode <= 6 ? DOV_ST_OK : DOV_ST_BAD_VALUE;
}

} // namespace dov::usb
