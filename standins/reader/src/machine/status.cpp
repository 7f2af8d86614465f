/*
 * Answers the host's status reads with blocks of fixed size, put together from the machine's state
 * at the moment of the read. There is one block for the reader as a whole, one for the pockets and
 * two for a single document, whose number comes in the command's ext byte. The document blocks go
 * by the job stored with the document, not by the registers as they stand now. Bytes without a
 * field stay zero, and an unknown document gives a block of zeros rather than a breach.
 */
#include "machine/codeline.h"
#include "machine/machine.h"
#include "sensor/scan.h"

namespace dov::sim {
namespace {

constexpr uint8_t kReaderStatusRegister = 0x11;
constexpr uint8_t kDocumentRegister = 0x12;
constexpr uint8_t kSorterRegister = 0x13;
constexpr uint8_t kLaterDocumentRegisters[] = {0x40, 0x41, 0x42, 0x43}; // from level 123
constexpr uint8_t kInformationRegister = 0x72;

// Pockets 1 to 6 have bits 0 to 5, and those beyond share bit 7: with pockets 2 and 9 full the
// result is 0x02 | 0x80 = 0x82.
uint8_t FullPocketBits(const Pockets& pockets) {
    constexpr int kOwnBits = 6;
    constexpr int kFurtherPockets = 0x80;
    int bits = 0;
    for (const int pocket : pockets.full())
        bits |= pocket <= kOwnBits ? 1 << (pocket - 1) : kFurtherPockets;
    return static_cast<uint8_t>(bits);
}

Bytes ReaderStatus(Machine& machine) {
    enum Field {
        kState = 0,
        kChunkStored = 1,
        kReadyBit = 2,
        kErrors = 4,
        kHopper = 6,
        kPath = 7,
        kPockets = 8,
        kBadge = 9,
        kNoCodeline = 10,
        kSize = 12,
    };
    enum State : uint8_t { kBusy, kReady, kHolding };
    PaperPath& path = machine.path;
    Bytes status(kSize);
    // Holding is asked first, so a path that holds a document reports that even if it is also
    // ready.
    status[kState] = path.holding() ? kHolding : path.ready() ? kReady : kBusy;
    status[kChunkStored] = machine.downloads.chunkStored();
    // Needs kState, which must be set before it. Below level 125 the byte stays 0.
    status[kReadyBit] = machine.hardware.level() >= 125 && status[kState] == kReady;
    status[kErrors] = path.errors();
    status[kHopper] = path.paperInHopper();
    status[kPath] = path.paperInPath();
    status[kPockets] = FullPocketBits(path.pockets());
    status[kBadge] = machine.badge.state();
    // This one comes from the present registers: job() leaves out the codeline fonts while the
    // second scan unit is chosen.
    status[kNoCodeline] = machine.settings.job().secondScanUnit;
    return status;
}

Bytes SorterState(Machine& machine) {
    constexpr size_t kSize = 64;
    constexpr uint8_t kFull = 1;
    constexpr uint8_t kDocumentComing = 2;
    Bytes state(kSize);
    // The pocket's number is the index of its byte. The two flags are separate bits, so a full
    // pocket with a document on its way reads 3.
    for (const int pocket : machine.path.pockets().full())
        state.at(pocket) |= kFull;
    for (const Document& document : machine.path.documents()) {
        if (document.stage == Stage::Leaving)
            state[machine.path.pocketOf(document.id) % kSize] |= kDocumentComing;
    }
    return state;
}

// The stages without a case of their own read 0, as does the block of an unknown document; the
// host tells the two apart by the id byte.
uint8_t ReadingState(Stage stage) {
    switch (stage) {
    case Stage::Held:
    case Stage::Leaving: return 1;
    case Stage::Pocketed: return 2;
    case Stage::NoPaper: return 3;
    case Stage::Faulted: return 255;
    default: return 0;
    }
}

Bytes DocumentBlock(Machine& machine, uint8_t id) {
    enum Field {
        kId = 0,
        kUnitAndForm = 1,
        kState = 2,
        kDoubleFeed = 3,
        kCodeline = 4,
        kOrientation = 5,
        kPrinted = 6,
        kImages = 8,
        kReadings = 9,
        kSamples = 11,
        kResampling = 13,
        kErrorId = 14,
        kPocket = 15,
        kSize = 16,
    };
    Bytes block(kSize);
    const Document* document = machine.path.Find(id);
    if (document == nullptr)
        return block;
    const Job& job = document->job;
    block[kId] = document->id;
    // The form starts at bit 2, and bit 0 is the scan unit: form 1 on the second unit gives 1 << 2
    // | 1 = 5.
    block[kUnitAndForm] = static_cast<uint8_t>(document->sheet.form << 2 | job.secondScanUnit);
    block[kState] = ReadingState(document->stage);
    // 2 is a double feed found, 1 means that detection was on and found none, and 0 that it was
    // off.
    block[kDoubleFeed] = document->doubleFeed ? 2 : job.doubleFeedMode != 0;
    block[kCodeline] = static_cast<uint8_t>(CodelineStateOf(machine.hardware, *document));
    block[kOrientation] = kScanOrientation;
    block[kPrinted] = document->printed.empty() ? 0 : 2;
    // 2 when the images are scanned, 1 while they are still to come, and 0 when there will be
    // none.
    if (document->hasImages() && document->stage != Stage::NoPaper)
        block[kImages] = document->scanned ? 2 : 1;
    // The scan's measures are worked out again from the job and the sheet at each read. Until the
    // document is read, or without an image mode, they stay 0.
    if (document->read() && job.imageMode != ImageMode::None) {
        const Scan scan(machine.hardware, job, document->sheet);
        // The older sensor lights each scan line in one colour only.
        PutBe16(block, kReadings, machine.hardware.older() ? scan.side().lines : scan.readings());
        PutBe16(block, kSamples, scan.samples());
        block[kResampling] = scan.resampling();
    }
    block[kErrorId] = document->errorId;
    block[kPocket] = static_cast<uint8_t>(machine.path.pocketOf(document->id));
    return block;
}

Bytes DocumentInformation(Machine& machine, uint8_t id) {
    enum Field { kSecondUnit = 25, kShading = 26, kMargins = 27, kKinds = 28, kSize = 32 };
    const Document* document = machine.path.Find(id);
    if (document == nullptr)
        return Bytes(kSize);
    const Job& job = document->job;
    Bytes block = job.imageRegister;
    // Cutting to 25 bytes first drops the end of the image register, and growing again fills it
    // with zeros. Without the cut, old register bytes would show through and mix with the kind
    // bits that are or-ed in below.
    block.resize(kSecondUnit);
    block.resize(kSize);
    block[kSecondUnit] = job.secondScanUnit;
    block[kShading] = static_cast<uint8_t>(machine.hardware.shadingMode());
    block[kMargins] = kMarginSamples << 4 | kMarginSamples;
    for (const ImagePage& page : kImagePages) {
        // Front pages are marked in byte 28 and rear pages in byte 29, as the comparison adds 0 or
        // 1. A scanned rear page with kindBit 2 sets 0x04 in byte 29.
        if (IsScanned(machine.hardware, job, page))
            block[kKinds + (page.side == Side::Rear)] |= static_cast<uint8_t>(1 << page.kindBit);
    }
    return block;
}

} // namespace

// The handlers refer to the machine, which must outlive its routes. Both document handlers read
// the id from the command, so one handler can serve several register numbers.
void AddStatusRoutes(Machine& machine) {
    const auto on = [&](uint8_t number, Routes::Request read) {
        machine.routes.OnRequest(Cmd::ReadRegister, number, std::move(read));
    };
    const auto document = [&](const Command& c) { return DocumentBlock(machine, c.ext); };
    on(kReaderStatusRegister, [&](const Command&) { return ReaderStatus(machine); });
    on(kSorterRegister, [&](const Command&) { return SorterState(machine); });
    on(kDocumentRegister, document);
    if (machine.hardware.older())
        return;
    on(kInformationRegister, [&](const Command& c) { return DocumentInformation(machine, c.ext); });
    if (machine.hardware.level() >= 123) {
        for (const uint8_t number : kLaterDocumentRegisters)
            on(number, document);
    }
}

} // namespace dov::sim
