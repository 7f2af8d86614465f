// The older generation's image pages. Its sides are the newer ones' scans; its windows are cut
// from the side at the sensor's full resolution, starting at the window's own corner; at
// resolution 5 its rear comes at half the front's resolution both ways. Each wire scan line holds
// one plane, so a colour scan line of the newer generation is three of them.
#include "machine/machine.h"
#include "sensor/scan.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr int kFullDpi = 200;
constexpr int kWindowUnit = 16;
constexpr int kFrontFullRearHalf = 5;

enum ImageField : size_t { kGreyDepth = 4, kColourCode = 6 };

struct OlderPage {
    ImagePage page;
    int window; // 0 for a side
};

constexpr OlderPage kOlderPages[] = {
    {{0x20, Side::Front, Content::Visible, 0}, 0},
    {{0x21, Side::Rear, Content::Visible, 0}, 0},
    {{0x31, Side::Front, Content::Window1, 2}, 1},
    {{0x32, Side::Front, Content::Window2, 3}, 2},
};

// A page of wire scan lines and samples, and what to sense for it.
struct Cut {
    Region region;
    size_t wireLines = 0;
};

Cut SideCut(const Scan& scan, const Job& job, Side side, size_t planes) {
    Region region = scan.side();
    if (side == Side::Rear && job.resolution == kFrontFullRearHalf) {
        region.linesPerInch = kFullDpi / 2;
        region.lines /= 2;
        region.elementStep = 2;
        region.samples /= 2;
    }
    return {region, planes * region.lines};
}

// The reader cuts a window that reaches beyond the side back to the side's edges.
Cut WindowCut(const Scan& scan, const Window& window, size_t planes, int sensorElements) {
    const Region side = scan.side();
    const int fullLines = side.lines * kFullDpi / side.linesPerInch;
    const int wireX = window.x * kWindowUnit;
    const int wireLines =
        std::clamp(window.width * kWindowUnit, 0, std::max(fullLines * int(planes) - wireX, 0));
    const int firstSample = window.y * kWindowUnit;
    const int samples =
        std::clamp(window.height * kWindowUnit, 0, std::max(sensorElements - firstSample, 0));

    Region region = side;
    region.linesPerInch = kFullDpi;
    region.elementStep = 1;
    region.along = side.along + wireX / static_cast<int>(planes);
    region.lines = (wireLines + static_cast<int>(planes) - 1) / static_cast<int>(planes);
    region.across = side.across + firstSample;
    region.firstElement = firstSample;
    region.samples = samples;
    return {region, static_cast<size_t>(wireLines)};
}

// With four bits to a sample, two samples share a byte, the first in the high nibble.
bool FourBits(const Job& job) {
    const uint8_t colourCode = job.imageRegister.at(kColourCode);
    return colourCode == 2 || (colourCode == 3 && job.imageRegister.at(kGreyDepth) == 4);
}

Bytes Pack(const Bytes& samples) {
    Bytes packed((samples.size() + 1) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        packed[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? samples[i] & 0xF0 : samples[i] >> 4);
    return packed;
}

Bytes SenseOlder(const Machine& machine, const Document& document, const OlderPage& older) {
    const Hardware& hardware = machine.hardware;
    const Job& job = document.job;
    const Scan scan(hardware, job, document.sheet);
    const bool half = scan.side().linesPerInch == kFullDpi / 2 && older.window == 0;
    const auto planes = PlanesOf(hardware, job, older.page, half);
    const Cut cut = older.window == 0
                        ? SideCut(scan, job, older.page.side, planes.size())
                        : WindowCut(scan, job.windows.at(older.window - 1), planes.size(),
                                    hardware.sensorElements());
    Bytes data = scan.Sense(cut.region, older.page.side, planes, document.printed);
    data.resize(cut.wireLines * static_cast<size_t>(cut.region.samples));
    return FourBits(job) ? Pack(data) : data;
}

Bytes ReadOlderPage(Machine& machine, const OlderPage& older, const Command& command) {
    Document& document = machine.path.Named(command);
    if (!IsScanned(machine.hardware, document.job, older.page))
        return {};
    if (document.imagesFreed)
        throw Breach{"the document's images were freed"};
    if (!document.scanned)
        throw Breach{"the image is not ready"};
    return ServePiece(document, older.page.number, command.size,
                      [&] { return SenseOlder(machine, document, older); });
}

} // namespace

void AddOlderImageRoutes(Machine& machine) {
    for (const OlderPage& older : kOlderPages) {
        machine.routes.OnRequest(Cmd::ReadData, older.page.number, [&](const Command& c) {
            return ReadOlderPage(machine, older, c);
        });
    }
}

} // namespace dov::sim
