#include "reply_session.h"

#include "dov_usb.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace dov::fuzz {
namespace {

constexpr uint8_t kReadRegister = 0x92;
constexpr uint8_t kReadData = 0x94;
constexpr size_t kLongestLengthening = 256; // beyond what was asked for
constexpr DOV_HANDLE kHandle = 1;

// Both generations, with the strict and the plain framing, with the document block alone and with
// its four views, and a sorter. None waits for the mechanics.
struct ReaderKind {
    sim::Config config;
    bool older = false;
};
const ReaderKind kReaders[] = {
    {{.model = "DOV7206"}},
    {{.model = "DOV7206", .firmwareLevel = 112}},
    {{.model = "DOV7211", .firmwareLevel = 122}},
    {{.model = "DOV7200"}, true},
};

class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> input) : input_(input) {}

    std::optional<uint32_t> Number(size_t bytes) {
        if (input_.size() < bytes)
            return {};
        uint32_t value = 0;
        for (const uint8_t byte : input_.first(bytes))
            value = value << 8 | byte;
        input_ = input_.subspan(bytes);
        return value;
    }

    std::optional<Bytes> Run(size_t length) {
        if (input_.size() < length)
            return {};
        Bytes run(input_.begin(), input_.begin() + static_cast<ptrdiff_t>(length));
        input_ = input_.subspan(length);
        return run;
    }

private:
    std::span<const uint8_t> input_;
};

std::optional<Alteration> ParseAlteration(Cursor& cursor) {
    const auto how = cursor.Number(1);
    if (!how)
        return {};
    Alteration alteration{.operation = static_cast<Operation>(*how & 3),
                          .byKind = (*how & 4) != 0,
                          .dataPage = (*how & 8) != 0,
                          .count = static_cast<uint8_t>((*how >> 4 & 3) + 1)};
    if (alteration.byKind) {
        const auto arg = cursor.Number(1);
        const auto occurrence = cursor.Number(1);
        if (!arg || !occurrence)
            return {};
        alteration.arg = static_cast<uint8_t>(*arg);
        alteration.occurrence = static_cast<uint8_t>(*occurrence);
    } else {
        const auto place = cursor.Number(2);
        if (!place)
            return {};
        alteration.place = static_cast<uint16_t>(*place);
    }
    const auto offset = cursor.Number(3);
    const auto length = cursor.Number(1);
    if (!offset || !length)
        return {};
    auto bytes = cursor.Run(*length);
    if (!bytes)
        return {};
    alteration.offset = *offset;
    alteration.bytes = std::move(*bytes);
    return alteration;
}

void Put(Bytes& out, uint32_t value, size_t bytes) {
    for (size_t i = bytes; i-- > 0;)
        out.push_back(static_cast<uint8_t>(value >> 8 * i));
}

void Apply(const Alteration& alteration, size_t asked, Bytes& reply) {
    const Bytes& bytes = alteration.bytes;
    switch (alteration.operation) {
    case Operation::Replace: reply = bytes; break;
    case Operation::Overwrite: {
        const size_t at = std::min<size_t>(alteration.offset, reply.size());
        if (reply.size() < at + bytes.size())
            reply.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), reply.begin() + static_cast<ptrdiff_t>(at));
        break;
    }
    case Operation::Resize:
        reply.resize(std::min<size_t>(alteration.offset, asked + kLongestLengthening),
                     bytes.empty() ? 0 : bytes[0]);
        break;
    case Operation::SpoilTransfer: break;
    }
}

// Which kinds of reply were altered, as libFuzzer's extra counters, so that an input that alters
// another kind counts as new even where the library takes the same paths.
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t altered[2][256][8];

// Alters the replies that the session's alterations choose, and keeps each as it was served.
class Alterer {
public:
    explicit Alterer(const Session& session) : session_(session) {}

    void operator()(const sim::Exchange& request, Bytes& reply) {
        if (request.cmd != kReadRegister && request.cmd != kReadData)
            return;
        served_.push_back({request, reply});
        served_.back().request.payload.clear();
        const size_t place = requests_++;
        const int occurrence = seen_[{request.cmd, request.arg}]++;
        for (const Alteration& alteration : session_.alterations) {
            const bool chosen =
                alteration.byKind
                    ? alteration.arg == request.arg &&
                          (alteration.dataPage ? kReadData : kReadRegister) == request.cmd &&
                          occurrence >= alteration.occurrence &&
                          occurrence < alteration.occurrence + alteration.count
                    : place >= alteration.place && place < alteration.place + alteration.count;
            if (chosen) {
                Apply(alteration, request.size, reply);
                ++altered[request.cmd == kReadData][request.arg][std::min(occurrence, 7)];
            }
        }
        lastDelivered_.insert_or_assign({request.cmd, request.arg}, reply);
    }

    std::vector<Served> TakeServed() { return std::move(served_); }

    // The latest reply of this kind, as the library received it.
    std::optional<Bytes> lastDelivered(uint8_t cmd, uint8_t arg) const {
        const auto delivered = lastDelivered_.find({cmd, arg});
        return delivered == lastDelivered_.end() ? std::nullopt : std::optional(delivered->second);
    }

private:
    const Session& session_;
    std::vector<Served> served_;
    size_t requests_ = 0;
    std::map<std::pair<uint8_t, uint8_t>, int> seen_;
    std::map<std::pair<uint8_t, uint8_t>, Bytes> lastDelivered_;
};

void Check(bool holds) {
    if (!holds)
        std::abort();
}

template <class Record>
std::unique_ptr<Record> Blank() {
    return std::make_unique<Record>();
}

// Every register that a caller can read, on any generation: a function that the reader lacks
// gives its code and reads nothing. The records lie on the heap, so an overrun is seen.
void ReadRegisters(bool serialNumber) {
    {
        const auto config = Blank<DOV_REG_HWCONFIG_EX>();
        DOV_GetRegister_HWConfigEx(kHandle, config.get());
        const auto words = std::make_unique<uint32_t[]>(4);
        const auto halves = std::make_unique<uint16_t[]>(4);
        DOV_GetRegister_HWConfig(kHandle, &words[0], &words[1], &halves[0], &halves[1], &halves[2],
                                 &halves[3], &words[2], &words[3]);
    }
    {
        const auto bytes = std::make_unique<uint8_t[]>(16);
        DOV_GetRegister_Reader(kHandle, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                               &bytes[5]);
        DOV_GetRegister_General(kHandle, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                                &bytes[5]);
        DOV_GetRegister_Decode(kHandle, &bytes[0], &bytes[1], &bytes[2], &bytes[3]);
        DOV_GetRegister_Pocket(kHandle, &bytes[0]);
        DOV_Get_2Thickness(kHandle, &bytes[0]);
        DOV_Get_ScanUnit(&bytes[0]);
        DOV_GetRegister_Printer(kHandle, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                                &bytes[5], &bytes[6], &bytes[7], &bytes[8], &bytes[9], &bytes[10],
                                &bytes[11], &bytes[12]);
        const auto counts = std::make_unique<uint32_t[]>(2);
        DOV_GetRegister_Table(kHandle, &bytes[0], nullptr, &bytes[1], nullptr, &bytes[2], nullptr,
                              &counts[0], &counts[1]);
    }
    {
        const auto general = Blank<DOV_REG_GENERAL_EX>();
        general->version = 1;
        DOV_GetRegister_GeneralEx(kHandle, general.get());
        const auto decode = Blank<DOV_REG_DECODE_EX>();
        DOV_GetRegister_DecodeEx(kHandle, decode.get());
        const auto feeder = Blank<DOV_REG_FEEDER>();
        feeder->version = 2;
        DOV_GetRegister_Feeder(kHandle, feeder.get());
        const auto counter = Blank<DOV_REG_COUNTER>();
        DOV_GetRegister_Counter(kHandle, counter.get());
        const auto serial = Blank<DOV_REG_SERIAL>();
        DOV_GetRegister_Serial(kHandle, serial.get());
        const auto sorter = Blank<DOV_REG_SORTER_EX>();
        for (const uint8_t view : {0, 1, 2})
            DOV_GetRegister_SorterEx(kHandle, view, sorter.get());
        const auto masks = std::make_unique<uint32_t[]>(4);
        DOV_GetSdhModeEx(kHandle, &masks[0], &masks[1], &masks[2], &masks[3]);
    }
    {
        const auto bytes = std::make_unique<uint8_t[]>(9);
        const auto windows = Blank<DOV_REG_WINDOWS>();
        DOV_GetRegister_Image(kHandle, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                              &bytes[5], &bytes[6], &bytes[7], &bytes[8], windows.get());
        const auto tail = Blank<DOV_REG_IMAGE_EX>();
        tail->version = 1;
        DOV_GetRegister_ImageEx(kHandle, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                                &bytes[5], &bytes[6], &bytes[7], &bytes[8], windows.get(),
                                tail.get());
    }
    {
        const auto text = std::make_unique<char[]>(DOV_SERIAL_NUMBER_SIZE);
        if (serialNumber)
            DOV_GetSerialNumber(kHandle, text.get());
        const auto settings = std::make_unique<char[]>(32);
        DOV_OpenSerial(kHandle, DOV_SERIAL_QUERY, settings.get());
        const auto badge = Blank<DOV_BADGE_DATA>();
        DOV_ReceiveBadgeData(kHandle, badge.get());
    }
    for (const uint32_t room : {0U, 7U, 64U}) {
        const auto debug = std::make_unique<uint8_t[]>(room + 1);
        uint32_t size = room;
        DOV_ReceiveDebugData(kHandle, 0, debug.get(), &size);
        Check(size <= room);
        size = room;
        uint32_t count = 0;
        DOV_ReceiveSerialData(kHandle, debug.get(), size, &count);
    }
}

void ReadDocumentRegisters(uint8_t id) {
    const auto document = Blank<DOV_REG_DOCUMENT_EX>();
    document->version = 20;
    document->id = id;
    DOV_GetRegister_DocumentEx(kHandle, document.get());
    auto bytes = std::make_unique<uint8_t[]>(8);
    const auto sizes = std::make_unique<uint16_t[]>(2);
    bytes[0] = id;
    DOV_GetRegister_Document(kHandle, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                             &bytes[5], &bytes[6], &sizes[0], &sizes[1], &bytes[7]);
    DOV_GetRegister_DocPocket(kHandle, &bytes[0], id);
    const auto errorId = std::make_unique<int32_t>();
    DOV_GetErrorId(kHandle, id, errorId.get());
    for (const uint32_t room : {1U, 100U}) {
        const auto samples = std::make_unique<uint8_t[]>(room);
        uint32_t size = room;
        DOV_ReceiveMicrSamples(kHandle, id, samples.get(), &size);
        Check(size <= room);
    }
}

void ReceiveCodeline(uint8_t id) {
    for (const uint32_t room : {4U, uint32_t{DOV_CODELINE_SIZE}}) {
        const auto text = std::make_unique<char[]>(room);
        uint32_t size = room;
        const DOV_RESULT result = DOV_ReceiveCodeline(kHandle, id, text.get(), &size);
        if (result == 0 || result == 5 || result == 7)
            Check(size < room && std::strlen(text.get()) == size);
    }
}

void ReceiveImages(uint8_t id, const Session& session) {
    const uint32_t room = session.smallBuffer ? 16 << 10 : 4 << 20;
    const auto image = std::make_unique_for_overwrite<uint8_t[]>(room);
    for (const uint8_t selector : {DOV_SEL_FRONT, DOV_SEL_REAR, DOV_SEL_WINDOW1}) {
        if (selector == DOV_SEL_WINDOW1 && !session.window)
            continue;
        uint32_t size = room;
        if (DOV_ReceiveImage(kHandle, selector, id, image.get(), &size) != 0)
            continue;
        Check(size <= room);
    }
}

constexpr uint8_t kHardwareRegister = 0x10;

// An older reader scans colour only with the front unit that its hardware configuration calls 14.
// The open reads that block more than once and keeps the last reply, which an alteration may have
// changed where it left the first alone.
bool ColourRefused(const Session& session, bool older, const std::optional<Bytes>& hardware) {
    constexpr size_t kFrontUnit = 14;
    constexpr uint8_t kColourUnit = 14;
    return session.colour && older && hardware && hardware->size() > kFrontUnit &&
           (*hardware)[kFrontUnit] != kColourUnit;
}

void HandleOneDocument(const Session& session, bool colourRefused) {
    // A window of 64 by 48 dots, 32 dots in from the corner of the side.
    const DOV_REG_WINDOWS windows =
        session.window ? DOV_REG_WINDOWS{.x1 = 2, .y1 = 2, .w1 = 4, .h1 = 3} : DOV_REG_WINDOWS{};
    const DOV_RESULT set =
        DOV_SetRegister_Image(kHandle, session.colour ? 2 : 1, 4, 8, 3, 0, 0, 0, 0, 0, &windows);
    // The arguments are good, unless the reader said that it cannot take them.
    Check(set < 100 || set > 110 || (colourRefused && set == 101));
    // Both codelines, the optical one as a record of tagged OCR-B readings, or the magnetic one.
    constexpr uint8_t kTaggedOcrB = 0x8A;
    if (session.bothCodelines)
        DOV_SetRegister_Decode(kHandle, 2, 2, kTaggedOcrB, 0);
    else
        DOV_SetRegister_Decode(kHandle, 1, 2, 0, 0);
    uint8_t id = 0;
    DOV_SingleDocHandle(kHandle, &id);
    if (id == 0)
        return;
    ReadDocumentRegisters(id);
    ReceiveCodeline(id);
    ReceiveImages(id, session);
    DOV_DocFree(kHandle, id);
}

// A scrap of paper scans in no time.
sim::Sheet Scrap() {
    const sim::Image page{.width = 120, .height = 80, .pixels = Bytes(120 * 80, 220)};
    return {.front = page, .rear = page, .magnetic = "E12345", .optical = "b678"};
}

// The session's planned transfer fault, if it has one: only the first counts.
void Spoil(const sim::Reader& reader, const Session& session) {
    for (const Alteration& alteration : session.alterations) {
        if (alteration.operation == Operation::SpoilTransfer) {
            using enum sim::TransferFault;
            constexpr sim::TransferFault kFaults[] = {Fail, Short, Garble, Mislabel};
            const uint8_t kind = alteration.bytes.empty() ? 0 : alteration.bytes[0];
            reader.spoilTransfer(alteration.offset + 1, kFaults[kind % std::size(kFaults)]);
            return;
        }
    }
}

DOV_RESULT Open() {
    DOV_HANDLE handle = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    const DOV_RESULT result =
        DOV_Open_Device(nullptr, &handle, model, identity, "*", nullptr, &version);
    if (result == 0)
        Check(std::strlen(model) < sizeof model && std::strlen(identity) < sizeof identity);
    return result;
}

// A close that finds a document busy may be repeated; with the reader telling the truth again it
// must succeed.
void Close(const sim::Reader& reader) {
    if (DOV_Close_Device(kHandle) != 0) {
        reader.setTap({});
        reader.cancelSpoil();
        Check(DOV_Close_Device(kHandle) == 0);
    }
    reader.setTap({});
    Check(reader.openHandles() == 0);
}

// What the library keeps of the registers that it reads, as an open would leave it for a reader at
// power-on: the work mode, the double-thickness setting, the decode register.
void Reestablish() {
    uint8_t general[6];
    Check(DOV_GetRegister_General(kHandle, &general[0], &general[1], &general[2], &general[3],
                                  &general[4], &general[5]) == 0);
    Check(DOV_Get_2Thickness(kHandle, &general[0]) == 0);
    DOV_REG_DECODE_EX decode{};
    Check(DOV_GetRegister_DecodeEx(kHandle, &decode) == 0);
}

} // namespace

Session Parse(std::span<const uint8_t> input) {
    Cursor cursor(input);
    Session session;
    session.reader = static_cast<uint8_t>(cursor.Number(1).value_or(0));
    const uint32_t options = cursor.Number(1).value_or(0);
    session.colour = (options & 1) != 0;
    session.smallBuffer = (options & 2) != 0;
    session.alterOpen = (options & 4) != 0;
    session.bothCodelines = (options & 8) != 0;
    session.window = (options & 16) != 0;
    while (auto alteration = ParseAlteration(cursor))
        session.alterations.push_back(std::move(*alteration));
    return session;
}

Bytes Encode(const Session& session) {
    Bytes out{session.reader,
              static_cast<uint8_t>(int{session.colour} | int{session.smallBuffer} << 1 |
                                   int{session.alterOpen} << 2 | int{session.bothCodelines} << 3 |
                                   int{session.window} << 4)};
    for (const Alteration& alteration : session.alterations) {
        out.push_back(static_cast<uint8_t>(
            static_cast<int>(alteration.operation) | int{alteration.byKind} << 2 |
            int{alteration.dataPage} << 3 | (alteration.count - 1) << 4));
        if (alteration.byKind) {
            out.push_back(alteration.arg);
            out.push_back(alteration.occurrence);
        } else {
            Put(out, alteration.place, 2);
        }
        Put(out, alteration.offset, 3);
        out.push_back(static_cast<uint8_t>(alteration.bytes.size()));
        out.insert(out.end(), alteration.bytes.begin(), alteration.bytes.end());
    }
    return out;
}

size_t ReaderCount() {
    return std::size(kReaders);
}

std::vector<Served> Run(const Session& session) {
    // The reader that the last input left open, and its place in kReaders.
    static std::optional<std::pair<sim::Reader, size_t>> held;
    const size_t kind = session.reader % std::size(kReaders);
    Alterer alterer(session);
    const sim::Tap tap = [&](const sim::Exchange& request, Bytes& reply) {
        alterer(request, reply);
    };

    std::optional<sim::Reader> reader;
    std::optional<Bytes> openedWith; // the hardware block that an altered open went by
    if (!session.alterOpen && held && held->second == kind) {
        reader = held->first;
        reader->restart();
        Reestablish();
    } else {
        if (held)
            Close(held->first);
        held.reset();
        reader = sim::AttachOnly(kReaders[kind].config);
        if (session.alterOpen) {
            Spoil(*reader, session);
            reader->setTap(tap);
        }
        if (Open() != 0) {
            Check(session.alterOpen);
            Close(*reader);
            return alterer.TakeServed();
        }
        if (session.alterOpen)
            openedWith = alterer.lastDelivered(kReadRegister, kHardwareRegister);
    }
    reader->emptyHopper();
    reader->load(Scrap());
    if (!session.alterOpen)
        Spoil(*reader, session);
    reader->setTap(tap);
    // An older reader's serial number takes a text dialogue of 150 ms, and every open asks for it.
    ReadRegisters(!kReaders[kind].older);
    HandleOneDocument(session, ColourRefused(session, kReaders[kind].older, openedWith));

    if (session.alterOpen) {
        Close(*reader);
    } else {
        reader->setTap({});
        reader->cancelSpoil();
        // A reader that tells the truth again serves the next input, if it can still be used.
        if (DOV_Reset(kHandle, DOV_RESET_DOCUMENTS) == 0)
            held.emplace(*reader, kind);
        else
            Close(*reader);
    }
    sim::TakeBreaches();
    // So that an input that allocates no more than it frees is not taken for one that leaks.
    reader->forgetExchanges();
    return alterer.TakeServed();
}

} // namespace dov::fuzz
