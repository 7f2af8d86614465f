/*
 * Keeps the register blocks and gives the host its routes to read and write them. The constructor
 * fills the blocks through PowerOn before it adds a route, so that a lookup finds its block. Host
 * writes and power-on values both pass through Overwrite, which keeps the derived byte of the
 * general register in step. When a document is fed, job() copies out the fields that matter to it,
 * and later writes do not reach that copy.
 */
#include "machine/settings.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr std::pair<Register, size_t> kSizes[] = {
    {Register::General, 16},   {Register::Decode, 16},  {Register::Printer, 24},
    {Register::Image, 32},     {Register::Pocket, 2},   {Register::Counter, 24},
    {Register::StopFlags, 64}, {Register::ScanUnit, 4}, {Register::Serial, 12},
    {Register::Feeder, 32},
};

enum General : size_t { kWorkMode = 1, kDoubleFeed = 3, kDoubleFeedInForce = 15 };
enum Decode : size_t { kDecodeMode = 0, kMagneticFonts = 4, kOpticalFonts = 8 };
enum ImageField : size_t { kImageMode = 0, kResolution = 2, kWindows = 16 };
constexpr size_t kPrinterSwitches[] = {0, 4, 8, 12, 16, 20};
constexpr uint8_t kDecodeBoth = 2;

// The older generation keeps its pocket stops on the host, and has no feeder selector or scan
// unit.
bool OnlyOnNewer(Register number) {
    return number == Register::StopFlags || number == Register::ScanUnit ||
           number == Register::Feeder;
}

} // namespace

// The handlers hold a pointer to this object, so it must not move or end while the routes are in
// use.
Settings::Settings(const Hardware& hardware, Routes& routes) : hardware_(hardware) {
    PowerOn();
    for (const auto& block : kSizes) {
        const Register number = block.first;
        // Only the routes are left out: the blocks exist on the older generation too, and block()
        // still finds them.
        if (hardware.older() && OnlyOnNewer(number))
            continue;
        // The pocket register keeps 2 bytes but takes a write of 1 or 2. For the others both
        // bounds are equal, so the payload must fit exactly.
        const size_t written = number == Register::Pocket ? 1 : block.second;
        const auto arg = static_cast<uint8_t>(number);
        routes.OnRequest(Cmd::ReadRegister, arg,
                         [this, number](const Command&) { return blocks_.at(number); });
        routes.OnOrder(Cmd::WriteRegister, arg, [this, number, written](const Command& command) {
            if (command.payload.size() < written ||
                command.payload.size() > blocks_.at(number).size())
                throw Breach{"the register has " + std::to_string(written) + " bytes"};
            Overwrite(number, command.payload);
        });
    }
}

// Enabled, free flow, stop at a double feed, both magnetic fonts, grey at 200 dpi, pocket 1.
void Settings::PowerOn() {
    // This clears the print counter too. The lists below set only the front of each block, and the
    // rest stays zero.
    for (const auto& [number, size] : kSizes)
        blocks_[number] = Bytes(size);
    Overwrite(Register::General, {1, 1, 0, 6, 0, 0, 0, 0, 1});
    Overwrite(Register::Decode, {1, 0, 0, 0, 3});
    Overwrite(Register::Image, {1, 0, 2, 0, 8, 0, 3});
    Overwrite(Register::Pocket, {1});
}

void Settings::Overwrite(Register number, const Bytes& bytes) {
    Bytes& block = blocks_.at(number);
    // A short write leaves the rest of the block as it was, and a long one is cut at its end.
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
    // Byte 15 shows the double feed mode in force, whatever the host wrote there: a block with 6
    // in byte 3 and 0 in byte 15 is kept with 6 in both.
    if (number == Register::General)
        block[kDoubleFeedInForce] = block[kDoubleFeed];
}

// The count is the big-endian number in the first 4 bytes, put back as two halves: 0x0001FFFF
// becomes 0x00020000, written as 2 and 0. After 0xFFFFFFFF it starts again at 0.
void Settings::CountPrint() {
    Bytes& counters = blocks_.at(Register::Counter);
    const uint32_t count = GetBe32(counters, 0) + 1;
    PutBe16(counters, 0, static_cast<int>(count >> 16));
    PutBe16(counters, 2, static_cast<int>(count & 0xFFFF));
}

Job Settings::job() const {
    const Bytes& general = blocks_.at(Register::General);
    const Bytes& decode = blocks_.at(Register::Decode);
    const Bytes& image = blocks_.at(Register::Image);
    Job job;
    job.workMode = general[kWorkMode];
    job.doubleFeedMode = general[kDoubleFeed];
    job.secondScanUnit = hardware_.hasSecondScanUnit() && blocks_.at(Register::ScanUnit)[0] == 1;
    job.bothCodelines = decode[kDecodeMode] == kDecodeBoth;
    // With the second scan unit chosen both font fields stay 0, so secondScanUnit must be settled
    // before these tests.
    if (!job.secondScanUnit && hardware_.hasMagneticHead())
        job.magneticFonts = decode[kMagneticFonts] & 3;
    if (!job.secondScanUnit && hardware_.recognition() != Recognition::None)
        job.opticalFonts = decode[kOpticalFonts];
    job.imageRegister = image;
    job.imageMode = static_cast<ImageMode>(image[kImageMode]);
    job.resolution = image[kResolution];
    for (size_t i = 0; i < job.windows.size(); ++i) {
        // Each window takes 4 bytes, so the second starts at byte 20 and ends well inside the
        // 32-byte block.
        const uint8_t* window = &image[kWindows + 4 * i];
        job.windows[i] = {window[0], window[1], window[2], window[3]};
    }
    return job;
}

int Settings::defaultPocket() const {
    return blocks_.at(Register::Pocket)[0];
}

bool Settings::printerOn() const {
    const Bytes& printer = blocks_.at(Register::Printer);
    // The switches lie 4 bytes apart, and one that is not zero is enough.
    return std::any_of(std::begin(kPrinterSwitches), std::end(kPrinterSwitches),
                       [&](size_t at) { return printer[at] != 0; });
}

} // namespace dov::sim
