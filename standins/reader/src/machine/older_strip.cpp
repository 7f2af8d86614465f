// The strip of an older reader that leaves its optical codeline to the host. The reader offers one
// strip at a time, at ext 0: that of the earliest document that still waits for the host's text.
// Its scan lines come from the cheque's right-hand end, so that the host can read them as they are.
// In colour each scan line has one colour, as in the older images, so that a colour strip has as
// many scan lines as a grey one.
#include "machine/codeline.h"
#include "machine/machine.h"
#include "sensor/scan.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr ImagePage kStrip = {kStripPage, Side::Front, Content::Strip, 1};

enum StripField : size_t { kState = 2, kLines = 3, kSamples = 5, kFirstElement = 9, kSize = 16 };
enum StripState : uint8_t { kNone = 0, kComing = 1, kReady = 2 };

Document* Waiting(Machine& machine) {
    for (const Document& document : machine.path.documents()) {
        if (document.lost() || !OffersStrip(machine.hardware, document.job) || document.hostReading)
            continue;
        if (!document.read() || WaitsForHost(machine.hardware, document))
            return machine.path.Find(document.id);
    }
    return nullptr;
}

Bytes StripState(Machine& machine, const Command& command) {
    if (command.ext != 0)
        throw Breach{"the older strip register is read with ext 0"};
    Bytes state(kSize);
    Document* document = Waiting(machine);
    if (document == nullptr)
        return state;
    if (!document->read()) {
        state[kState] = kComing;
        return state;
    }
    if (!document->stripAskedAt)
        document->stripAskedAt = Clock::now();
    const Scan scan(machine.hardware, document->job, document->sheet);
    const Region strip = scan.strip();
    state[kState] = kReady;
    PutBe16(state, kLines, strip.lines);
    PutBe16(state, kSamples, strip.samples);
    state[kFirstElement] = static_cast<uint8_t>(strip.firstElement / 16);
    return state;
}

Bytes SenseFromRightEnd(const Machine& machine, const Document& document) {
    const Scan scan(machine.hardware, document.job, document.sheet);
    const Region strip = scan.strip();
    const auto planes = PlanesOf(machine.hardware, document.job, kStrip, false);
    const Bytes sensed = scan.Sense(strip, Side::Front, planes, document.printed);
    const size_t stride = planes.size() * static_cast<size_t>(strip.samples);
    Bytes turned(sensed.size());
    for (size_t line = 0, lines = stride == 0 ? 0 : sensed.size() / stride; line < lines; ++line)
        std::copy_n(sensed.begin() + static_cast<ptrdiff_t>(line * stride), stride,
                    turned.end() - static_cast<ptrdiff_t>((line + 1) * stride));
    if (planes.size() > 1)
        turned = OneColourALine(turned, planes.size(), static_cast<size_t>(strip.samples), false);
    return turned;
}

Bytes ReadStrip(Machine& machine, const Command& command) {
    Document& document = machine.path.Named(command);
    if (!OffersStrip(machine.hardware, document.job))
        return {};
    if (!document.read())
        throw Breach{"the strip is not ready"};
    return ServePiece(document, kStripPage, command.size,
                      [&] { return SenseFromRightEnd(machine, document); });
}

} // namespace

void AddOlderStripRoutes(Machine& machine) {
    machine.routes.OnRequest(Cmd::ReadRegister, kStripRegister,
                             [&](const Command& c) { return StripState(machine, c); });
    machine.routes.OnRequest(Cmd::ReadData, kStripPage,
                             [&](const Command& c) { return ReadStrip(machine, c); });
}

} // namespace dov::sim
