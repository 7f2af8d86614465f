/*
 * Decides which pages a job yields, and the order, light and tables in which a page's planes are
 * read. PlanesOf picks the front unit's planes by image mode and content, then shifts their table
 * ids to suit the firmware level, the scan unit and the side. IsScanned answers the separate
 * question of whether the reader has the page to give; PlanesOf does not ask it and returns planes
 * either way.
 */
#include "sensor/planes.h"

#include "machine/codeline.h"

#include <algorithm>

namespace dov::sim {
namespace {

// Table ids are those of the front unit.
constexpr Plane kGrey = {Light::White, 96, 128};
constexpr Plane kRedDropped = {Light::Red, 98, 130};
constexpr Plane kRed = {Light::Red, 100, 134};
constexpr Plane kGreen = {Light::Green, 102, 136};
constexpr Plane kBlue = {Light::Blue, 104, 138};
constexpr Plane kGreyLampOff = {Light::LampOff, 176, 140};
constexpr Plane kGreyLampOn = {Light::LampOn, 178, 140};
constexpr Plane kColourLampOff = {Light::LampOff, 180, 142};
constexpr Plane kColourLampOn = {Light::LampOn, 182, 142};
constexpr Plane kGreyBesideInfrared = {Light::White, 192, 208};
constexpr Plane kGreyInfrared = {Light::Infrared, 194, 210};
constexpr Plane kColourInfrared = {Light::Infrared, 202, 218};
constexpr Plane kColourBesideInfrared[] = {
    {Light::Red, 196, 212}, {Light::Green, 198, 214}, {Light::Blue, 200, 216}};

constexpr uint8_t kSharedColourDark = 132;
// A grey plane of the second scan unit goes from gain 96 to 144 and from dark 128 to 160; the rear
// side then adds one to both.
constexpr int kSecondSetGain = 48; // added to a table id
constexpr int kSecondSetDark = 32;

// The order here is the order of the planes in the raw page. Half speed swaps green and blue, and
// with the lamp it also puts the lamp-off plane ahead of green.
std::vector<Plane> VisiblePlanes(ImageMode mode, bool half) {
    const auto& [red, green, blue] = kColourBesideInfrared;
    switch (mode) {
    case ImageMode::RedDropped: return {kRedDropped};
    case ImageMode::GreyInfrared: return {kGreyBesideInfrared};
    case ImageMode::Colour: return {kRed, half ? kBlue : kGreen, half ? kGreen : kBlue};
    case ImageMode::ColourInfrared:
        return {red, half ? blue : green, half ? green : blue, kColourInfrared};
    case ImageMode::ColourUltraviolet:
        if (half)
            return {kRed, kBlue, kColourLampOff, kGreen, kColourLampOn};
        return {kRed, kGreen, kBlue, kColourLampOff, kColourLampOn};
    // Grey with ultraviolet ends here too, because its lamp planes are pages of their own.
    default: return {kGrey};
    }
}

std::vector<Plane> FrontPlanes(ImageMode mode, Content content, ScannerUnit unit, bool half) {
    const bool colour = mode == ImageMode::ColourUltraviolet || mode == ImageMode::ColourInfrared;
    switch (content) {
    case Content::LampOff: return {colour ? kColourLampOff : kGreyLampOff};
    case Content::Infrared: return {colour ? kColourInfrared : kGreyInfrared};
    case Content::Ultraviolet: {
        Plane plane = colour ? kColourLampOn : kGreyLampOn;
        // The light changes but the tables stay those of the plain lamp.
        if (unit == ScannerUnit::Ultraviolet)
            plane.light = Light::FilteredLamp;
        return {plane};
    }
    // The strip and the windows keep the normal order, since Scan reads them at 200 lines per inch
    // or more.
    default: return VisiblePlanes(mode, half && content == Content::Visible);
    }
}

void UseTablesOf(const Hardware& hardware, const Job& job, Side side, Plane& plane) {
    // This has to be settled before the ids are shifted: rear blue, 138 + 1, would fall outside
    // the range 134 to 138.
    const bool colour = plane.darkTable >= kRed.darkTable && plane.darkTable <= kBlue.darkTable;
    // The second scan unit shares one dark table above level 116, the first up to level 113. Red,
    // green and blue then use 132 in front and 133 at the rear.
    if (colour && (job.secondScanUnit ? hardware.level() > 116 : hardware.level() <= 113))
        plane.darkTable = kSharedColourDark;
    if (job.secondScanUnit && job.imageMode <= ImageMode::RedDropped) {
        plane.gainTable += kSecondSetGain;
        plane.darkTable += kSecondSetDark;
    }
    if (side == Side::Rear) {
        ++plane.gainTable;
        ++plane.darkTable;
    }
}

} // namespace

bool IsScanned(const Hardware& hardware, const Job& job, const ImagePage& page) {
    const ScannerUnit unit = hardware.unit(page.side);
    const ImageMode mode = job.imageMode;
    if (unit == ScannerUnit::None || mode == ImageMode::None)
        return false;
    const bool lamp = mode == ImageMode::GreyUltraviolet || mode == ImageMode::ColourUltraviolet;
    switch (page.content) {
    case Content::Strip: return OffersStrip(hardware, job);
    case Content::Window1: return job.windows[0].defined();
    case Content::Window2: return job.windows[1].defined();
    case Content::LampOff: return lamp && unit == ScannerUnit::UltravioletPair;
    case Content::Ultraviolet:
        return lamp && (unit == ScannerUnit::UltravioletPair || unit == ScannerUnit::Ultraviolet);
    case Content::Infrared:
        return unit == ScannerUnit::Infrared &&
               (mode == ImageMode::GreyInfrared || mode == ImageMode::ColourInfrared);
    default: return true;
    }
}

std::vector<Plane> PlanesOf(const Hardware& hardware, const Job& job, const ImagePage& page,
                            bool halfResolution) {
    auto planes =
        FrontPlanes(job.imageMode, page.content, hardware.unit(page.side), halfResolution);
    // The first plane is shifted before the others copy its dark table, so they get the final id.
    // For the rear in colour with ultraviolet, red's 135 then replaces the lamp planes' 143.
    const bool oneDarkRow = hardware.shadingMode() == 2 || hardware.shadingMode() == 5;
    for (Plane& plane : planes) {
        UseTablesOf(hardware, job, page.side, plane);
        if (oneDarkRow)
            plane.darkTable = planes.front().darkTable;
    }
    return planes;
}

} // namespace dov::sim
