/*
 * Answers the host's reads of image pages, of the strip's state and of the calibration tables. A
 * page read finds its document, checks that the job has the page and that it is ready, and then
 * takes the next piece, with the progress kept in the document between commands. From level 119
 * on, pages other than the strip must first be prepared by an order. A page that the job does not
 * scan gives an empty reply, while one that is not ready throws Breach.
 */
#include "machine/codeline.h"
#include "machine/machine.h"
#include "sensor/calibration.h"
#include "sensor/scan.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr uint8_t kPrepareImages = 0x22;
constexpr int kPrepareFromLevel = 119;

Bytes StripState(Machine& machine, uint8_t id) {
    enum Field {
        kState = 2,
        kReadings = 3,
        kSamples = 5,
        kFirstElement = 9,
        kResampling = 10,
        kBottomMargin = 13,
        kSize = 16,
    };
    constexpr int kMarginDots = 16;
    Bytes state(kSize);
    Document* document = machine.path.Find(id);
    // An unknown id, or a document that offers no strip, gets a block of zeros and no Breach.
    if (document == nullptr || !OffersStrip(machine.hardware, document->job))
        return state;
    // 1 while the document is still to be read, 2 once it has been; the sizes are filled in only
    // with 2.
    state[kState] = document->read() ? 2 : 1;
    if (!document->read())
        return state;
    document->stripAskedAt = Clock::now();
    const Scan scan(machine.hardware, document->job, document->sheet);
    const Region strip = scan.strip();
    PutBe16(state, kReadings, strip.lines * scan.readingsPerLine());
    PutBe16(state, kSamples, strip.samples);
    // Counted in steps of 16 elements: a strip that starts at element 160 gives 10.
    state[kFirstElement] = static_cast<uint8_t>(strip.firstElement / 16);
    state[kResampling] = scan.resampling();
    // Scales 16 dots at 200 dpi to the sensor's resolution: at 300 dpi, 16 * 300 / 200 = 24.
    PutBe16(state, kBottomMargin, kMarginDots * machine.hardware.sensorDpi() / 200);
    return state;
}

void CheckReadable(const Hardware& hardware, const Document& document, const ImagePage& page) {
    if (document.imagesFreed)
        throw Breach{"the document's images were freed"};
    // The strip is ready as soon as the document is read; the other pages wait until it is
    // scanned.
    if (page.content == Content::Strip ? !document.read() : !document.scanned)
        throw Breach{"the image is not ready"};
    // The level check matters, because below 119 there is no route here that could set `prepared`.
    if (page.content != Content::Strip && hardware.level() >= kPrepareFromLevel &&
        !document.prepared)
        throw Breach{"the image was not prepared"};
}

Bytes ReadPage(Machine& machine, const ImagePage& page, const Command& command) {
    Document& document = machine.path.Named(command);
    if (!IsScanned(machine.hardware, document.job, page))
        return {};
    CheckReadable(machine.hardware, document, page);
    return ServePiece(document, page.number, command.size, [&] {
        const Scan scan(machine.hardware, document.job, document.sheet);
        return scan.Sense(page, document.printed);
    });
}

} // namespace

// A page is sensed at its first read and dropped after its last byte, so the reader never keeps
// more than the images that are on their way to the host.
Bytes ServePiece(Document& document, uint8_t page, size_t size,
                 const std::function<Bytes()>& sense) {
    Document::Transfer& transfer = document.transfers[page];
    // Position 0 means that nothing has been handed out. A read of size 0 leaves it there, so the
    // next read senses the page again.
    if (transfer.position == 0)
        transfer.data = sense();
    const size_t count = std::min(size, transfer.data.size() - transfer.position);
    // True only at position 0, when one read takes the whole page, or when the page is empty. The
    // data is then moved out instead of copied.
    if (count == transfer.data.size())
        return std::move(document.transfers.extract(page).mapped().data);

    const uint8_t* first = transfer.data.data() + transfer.position;
    Bytes piece(first, first + count);
    // The piece is already a copy, so the page may go once its end is reached. With reads of 4096,
    // a page of 10000 bytes comes as 4096, 4096 and 1808; a further read starts over.
    transfer.position += count;
    if (transfer.position == transfer.data.size())
        document.transfers.erase(page);
    return piece;
}

void AddImageRoutes(Machine& machine) {
    Routes& routes = machine.routes;
    for (const ImagePage& page : kImagePages) {
        routes.OnRequest(Cmd::ReadData, page.number,
                         [&](const Command& c) { return ReadPage(machine, page, c); });
    }
    routes.OnRequest(Cmd::ReadRegister, kStripRegister,
                     [&](const Command& c) { return StripState(machine, c.ext); });
    if (machine.hardware.level() >= kPrepareFromLevel) {
        routes.OnOrder(Cmd::Document, kPrepareImages, [&](const Command& c) {
            Document& document = machine.path.Named(c);
            // Preparing drops half-read pages, so that they are sensed anew from their first byte.
            // A strip that is being read goes on where it was.
            document.prepared = true;
            std::erase_if(document.transfers,
                          [](const auto& transfer) { return transfer.first != kStripPage; });
        });
    }
    for (const uint8_t id : CalibrationTableIds(machine.hardware)) {
        // Copies `id`, which ends with its turn of the loop, but refers to the machine, which owns
        // the routes.
        routes.OnRequest(Cmd::ReadData, id, [&machine, id](const Command&) {
            return CalibrationTable(machine.hardware, id);
        });
    }
}

} // namespace dov::sim
