#include "machine/codeline.h"

#include "e13b_shapes.h"

namespace dov::sim {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t kCodelinePage = 0x10;
constexpr uint8_t kSamplesPage = 0x11;
constexpr uint8_t kHostReadingPage = 0x30;

constexpr uint8_t kFontBits = 0x3F;
constexpr uint8_t kMixedE13b = 0x40; // E13B with OCR-B's digits, whatever the other bits
constexpr uint8_t kTaggedRecord = 0x80;
constexpr char kSegmentEnd = 0x17;

// A host that never asks for the strip, or never answers, must not hold up the magnetic codeline.
constexpr auto kWaitForStripRequest = 2s;
constexpr auto kWaitForHostReading = 4s;
// An older reader gives up sooner: its host waits only 3 s for the codeline after the read.
constexpr auto kOlderWaitForStripRequest = 1s;
constexpr auto kOlderWaitForHostReading = 1500ms;

bool WantsOptical(const Job& job) {
    return (job.opticalFonts & (kFontBits | kMixedE13b)) != 0;
}

uint8_t FontBitOf(char letter) {
    switch (letter) {
    case 'C':
    case 'a': return 1;
    case 'E':
    case 'b': return 2;
    case 'c': return 4;
    case 'f': return 8;
    default: return 0;
    }
}

std::string InFonts(const std::string& codeline, int fonts) {
    return codeline.size() > 1 && (FontBitOf(codeline[0]) & fonts) != 0 ? codeline : "";
}

std::string OpticalReading(const Hardware& hardware, const Document& document) {
    const uint8_t fonts = document.job.opticalFonts;
    const bool tagged = (fonts & kTaggedRecord) != 0;
    if (hardware.recognition() == Recognition::Host) {
        const std::string text = document.hostReading.value_or("");
        return text.empty() ? "" : (tagged ? 'O' : 'o') + text;
    }
    const int selected = (fonts & kMixedE13b) != 0 ? FontBitOf('b') | FontBitOf('c') : fonts;
    const std::string text = InFonts(document.sheet.optical, selected);
    return tagged && !text.empty() ? 'O' + text + kSegmentEnd : text;
}

std::string CodelineOf(const Hardware& hardware, const Document& document) {
    const Job& job = document.job;
    const std::string magnetic = InFonts(document.sheet.magnetic, job.magneticFonts);
    const std::string optical = WantsOptical(job) ? OpticalReading(hardware, document) : "";
    if (magnetic.empty() && optical.empty())
        return "-";
    if (job.bothCodelines && job.magneticFonts != 0 && WantsOptical(job))
        return (magnetic.empty() ? "-" : magnetic) + '\t' + optical;
    return magnetic.empty() ? optical : magnetic;
}

} // namespace

bool WaitsForHost(const Hardware& hardware, const Document& document) {
    if (!OffersStrip(hardware, document.job) || document.hostReading)
        return false;
    const bool older = hardware.older();
    if (document.stripAskedAt)
        return Clock::now() <
               *document.stripAskedAt + (older ? kOlderWaitForHostReading : kWaitForHostReading);
    return Clock::now() <
           document.readAt + (older ? kOlderWaitForStripRequest : kWaitForStripRequest);
}

bool OffersStrip(const Hardware& hardware, const Job& job) {
    return hardware.recognition() == Recognition::Host && WantsOptical(job);
}

CodelineState CodelineStateOf(const Hardware& hardware, const Document& document) {
    if (document.stage == Stage::NoPaper ||
        (document.job.magneticFonts == 0 && !WantsOptical(document.job)))
        return CodelineState::NotWanted;
    if (!document.read() || document.codelineHeld || WaitsForHost(hardware, document))
        return CodelineState::Pending;
    const std::string codeline = CodelineOf(hardware, document);
    if (codeline == "-")
        return CodelineState::Empty;
    return codeline.find('?') == std::string::npos ? CodelineState::Good : CodelineState::Rejects;
}

// The head senses the change in ink from one column to the next, last character first.
Bytes MagneticSignal(const std::string& codeline) {
    constexpr int kRest = 128;
    constexpr int kSwing = 7;
    constexpr int kGapColumns = 5;
    Bytes signal;
    int before = 0;
    for (size_t i = codeline.size(); i-- > 1;) {
        const e13b::Shape* shape = e13b::FindShape(codeline[i]);
        for (int column = e13b::kColumns - 1; column >= -kGapColumns; --column) {
            int ink = 0;
            for (int row = 0; shape != nullptr && row < e13b::kRows; ++row)
                ink += shape->ink(column, row);
            signal.push_back(static_cast<uint8_t>(kRest + kSwing * (ink - before)));
            before = ink;
        }
    }
    return signal;
}

void AddCodelineRoutes(const Hardware& hardware, PaperPath& path, Routes& routes) {
    routes.OnRequest(Cmd::ReadData, kCodelinePage, [&](const Command& command) {
        const Document& document = path.Named(command);
        if (!document.read())
            throw Breach{"the codeline has not been read yet"};
        return ToBytes(CodelineOf(hardware, document));
    });
    routes.OnRequest(Cmd::ReadData, kSamplesPage, [&](const Command& command) {
        return MagneticSignal(path.Named(command).sheet.magnetic);
    });
    routes.OnOrder(Cmd::SendData, kHostReadingPage, [&](const Command& command) {
        path.Named(command).hostReading = ToText(command.payload);
    });
}

} // namespace dov::sim
