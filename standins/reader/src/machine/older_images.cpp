// The older generation's image pages. Each scan line holds one plane, and they come last line
// first. Windows are cut from the front as it comes, at the sensor's full resolution; at
// resolution 5 the rear comes at half the front's resolution both ways.
#include "machine/machine.h"
#include "sensor/scan.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr int kFullDpi = 200;
constexpr int kWindowUnit = Window::kUnitDots;
constexpr int kFrontFullRearHalf = 5;

constexpr size_t kColourCode = 6; // of the image register
constexpr size_t kBoardKind = 9;  // of the hardware configuration

// The older colour sensor's planes each see a little of the other colours, which the host's colour
// matrix takes out again: 1.25 of a plane's own colour less 0.1 of each other's, inverted.
constexpr double kOwn = (1 - 0.1 / 1.45) / 1.15;
constexpr double kOther = -(0.1 / 1.45) / 1.15;
constexpr Crosstalk kCrosstalk = {
    {{kOwn, kOther, kOther}, {kOther, kOwn, kOther}, {kOther, kOther, kOwn}}};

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

// The older sensor sends its scan lines in the opposite order, each colour's plane in turn.
Bytes Reversed(const Bytes& data, size_t lineBytes) {
    Bytes reversed(data.size());
    for (size_t at = 0; lineBytes != 0 && at + lineBytes <= data.size(); at += lineBytes)
        std::copy_n(data.begin() + at, lineBytes, reversed.end() - at - lineBytes);
    return reversed;
}

Region SideRegion(const Scan& scan, const Job& job, Side side) {
    Region region = scan.side();
    if (side == Side::Rear && job.resolution == kFrontFullRearHalf) {
        region.linesPerInch = kFullDpi / 2;
        region.lines /= 2;
        region.elementStep = 2;
        region.samples /= 2;
    }
    return region;
}

// A window is cut from the front as the reader sends it at the sensor's full resolution, and stops
// at its edges.
Bytes CutWindow(const Bytes& front, int wireLines, int samples, const Window& window) {
    const int firstLine = std::min(window.x * kWindowUnit, wireLines);
    const int lines = std::min(window.width * kWindowUnit, wireLines - firstLine);
    const int firstSample = std::min(window.y * kWindowUnit, samples);
    const int width = std::min(window.height * kWindowUnit, samples - firstSample);
    Bytes cut;
    for (int line = firstLine; line < firstLine + lines; ++line) {
        const auto start = front.begin() + static_cast<ptrdiff_t>(line) * samples + firstSample;
        cut.insert(cut.end(), start, start + width);
    }
    return cut;
}

// Some readers send colour at four bits to a sample: two to a byte, the first in the high nibble.
bool FourBits(const Hardware& hardware, const Job& job) {
    const uint8_t board = hardware.bytes().at(kBoardKind);
    return (board == 0x82 || board == 0x83) && job.imageMode == ImageMode::Colour &&
           job.imageRegister.at(kColourCode) == 2;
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
    Region region = SideRegion(scan, job, older.page.side);
    if (older.window != 0) {
        region.lines = region.lines * kFullDpi / region.linesPerInch;
        region.linesPerInch = kFullDpi;
        region.elementStep = 1;
        region.samples = hardware.sensorElements();
    }
    // In the order red, green, blue: OneColourALine takes each line's colour.
    const auto planes = PlanesOf(hardware, job, older.page, false);
    const size_t lineBytes = planes.size() * static_cast<size_t>(region.samples);
    const auto samples = static_cast<size_t>(region.samples);
    Bytes data = Reversed(
        scan.Sense(region, older.page.side, planes, document.printed, &kCrosstalk), lineBytes);
    if (planes.size() > 1)
        data = OneColourALine(data, planes.size(), samples, region.elementStep == 2);
    if (older.window != 0)
        data = CutWindow(data, region.lines, region.samples, job.windows.at(older.window - 1));
    return FourBits(hardware, job) ? Pack(data) : data;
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

Bytes OneColourALine(const Bytes& lines, size_t planes, size_t samples, bool halfSamples) {
    const size_t order[] = {0, halfSamples ? 2U : 1U, halfSamples ? 1U : 2U};
    Bytes chosen;
    for (size_t line = 0; (line + 1) * planes * samples <= lines.size(); ++line) {
        const size_t plane = planes == std::size(order) ? order[line % planes] : line % planes;
        const auto start =
            lines.begin() + static_cast<ptrdiff_t>((line * planes + plane) * samples);
        chosen.insert(chosen.end(), start, start + static_cast<ptrdiff_t>(samples));
    }
    return chosen;
}

void AddOlderImageRoutes(Machine& machine) {
    for (const OlderPage& older : kOlderPages) {
        machine.routes.OnRequest(Cmd::ReadData, older.page.number, [&](const Command& c) {
            return ReadOlderPage(machine, older, c);
        });
    }
}

} // namespace dov::sim
