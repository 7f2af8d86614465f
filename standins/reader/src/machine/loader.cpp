/*
 * Plays a firmware download into simulated flash. The way in is a reset of the boot state, a
 * switch to normal mode and a switch to service mode, the two switches with the same ext, which
 * names the kind of image. Blocks are then checked and written one by one, and the finishing
 * switch returns to normal mode and counts a restart. The acknowledgement register reports the
 * mode, the number of blocks and a running CRC, which the host can compare with its own.
 */
#include "machine/loader.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr uint8_t kResetBootState = 0x10;
constexpr uint8_t kFirmwarePage = 0x50;
enum AcknowledgeField : size_t { kReady = 0, kBlocks = 4, kCrc = 8, kAcknowledgeSize = 12 };
// A frame is R0, a 4-byte address, a 2-byte length, the data and one checksum byte. The 8 bytes
// before the data and the one after it make kFrameOverhead.
enum FrameField : size_t { kMark = 0, kAddress = 2, kLength = 6, kData = 8 };
constexpr size_t kFrameOverhead = 9;
constexpr size_t kLongestBlock = 4096;

// The older reader's boot code, which a download leaves alone.
constexpr uint8_t kClassicKind = 0;
constexpr uint8_t kCompactKind = 2;
constexpr uint32_t kClassicBootEnd = 0x800;
constexpr uint32_t kCompactBootEnd = 0x8000;
constexpr uint8_t kModuleKind = 1;

// What the reader held before any download: anything but an erased memory.
Bytes FactoryImage(uint8_t kind) {
    Bytes memory(Loader::kMemorySize);
    // The remainder is at most 250, so no byte looks like the 0xFF of erased flash.
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<uint8_t>((i * 37 + (i >> 11) + kind) % 251);
    return memory;
}

// Shifts the data in from the bottom, highest bit first. With a start value of 0 and no final
// step, the single byte 0x01 gives a CRC of 1. The common reflected CRC-32 gives other values and
// cannot stand in for it.
uint32_t Crc32Step(uint32_t crc, uint8_t byte) {
    for (int i = 0; i < 8; ++i) {
        const uint32_t top = crc >> 31;
        crc = (crc << 1) | ((byte >> (7 - i)) & 1U);
        if (top != 0)
            crc ^= 0x04C11DB7U;
    }
    return crc;
}

} // namespace

// A kind's memory is made at its first use. Adding further kinds to the map leaves earlier
// references valid.
const Bytes& Loader::memory(uint8_t kind) {
    if (kind == kModuleKind)
        return moduleMemory_();
    auto found = memories_.find(kind);
    if (found == memories_.end())
        found = memories_.emplace(kind, FactoryImage(kind)).first;
    return found->second;
}

Bytes& Loader::Target(uint8_t kind) {
    if (kind != kModuleKind) {
        // Called for its effect: it makes the memory if there is none yet, so that at() finds it.
        memory(kind);
        return memories_.at(kind);
    }
    if (!passesModuleBlocks_)
        throw Breach{"this reader leaves its recognition module to the module's own loader"};
    return moduleMemory_();
}

// The first address that a download may erase or write; 0 opens the whole memory.
uint32_t Loader::BootEnd(uint8_t kind) const {
    if (!older_)
        return 0;
    return kind == kClassicKind ? kClassicBootEnd : kind == kCompactKind ? kCompactBootEnd : 0;
}

void Loader::AddRoutes(Routes& routes) {
    const auto chain = [&](Cmd cmd, uint8_t arg, const std::function<void(const Command&)>& obey) {
        // Looks up the earlier route now, before this one takes its place. A lookup when the
        // command arrives would find this handler itself and call it without end.
        routes.OnRequest(cmd, arg, [before = routes.Find(cmd, arg), obey](const Command& c) {
            Bytes reply = before ? before(c) : Bytes{};
            obey(c);
            return reply;
        });
    };
    // The earlier route runs first in a chain, so if it throws, the loader's state stays as it
    // was.
    chain(Cmd::Control, kResetBootState, [this](const Command&) { way_ = Way::BootReset; });
    for (const uint8_t mode : {kServiceMode, kNormalMode, kFinishDownload})
        chain(Cmd::ModeSwitch, mode, [this](const Command& c) { Switch(c.arg, c.ext); });
    routes.OnRequest(Cmd::ReadRegister, kAcknowledgeRegister,
                     [this](const Command&) { return Acknowledgement(); });
    // The older reader also takes an empty data block 80 here, which is no firmware.
    routes.OnRequest(Cmd::SendData, kFirmwarePage,
                     [this, before = routes.Find(Cmd::SendData, kFirmwarePage)](const Command& c) {
                         // Without an earlier route an empty block goes on to Store, which refuses
                         // it.
                         if (c.payload.empty() && before)
                             return before(c);
                         Store(c);
                         return Bytes{};
                     });
}

void Loader::Observe(const Command& command) {
    const auto cmd = static_cast<Cmd>(command.cmd);
    // Register reads do not break the way in, so the host can poll between its steps.
    const bool onTheWay = cmd == Cmd::ModeSwitch || cmd == Cmd::ReadRegister ||
                          (cmd == Cmd::Control && command.arg == kResetBootState);
    if (!onTheWay)
        way_ = Way::None;
}

// The memories, the block count, the CRC and the restarts stay; only the mode and an unfinished
// way in are dropped.
void Loader::PowerOn() {
    mode_ = LoaderMode::Normal;
    way_ = Way::None;
    erasePending_ = false;
}

void Loader::Switch(uint8_t mode, uint8_t ext) {
    if (mode == kFinishDownload) {
        if (mode_ != LoaderMode::Download || ext != kind_)
            throw Breach{"a download ends only in its own download mode"};
        mode_ = LoaderMode::Normal;
        ++restarts_;
        return;
    }
    if (mode == kNormalMode) {
        mode_ = LoaderMode::Normal;
        // Counts as a step only straight after the reset; a second switch to normal mode loses the
        // way again.
        way_ = way_ == Way::BootReset ? Way::NormalAfterReset : Way::None;
        kind_ = ext;
        return;
    }
    // After a reset and normal mode with ext 2, service mode with ext 2 starts a download of kind
    // 2. With ext 0 it gives plain service mode.
    if (way_ != Way::NormalAfterReset || ext != kind_) {
        mode_ = LoaderMode::Service;
        way_ = Way::None;
        return;
    }
    // Into the download. The same way in also serves as a plain reset followed by the text
    // channel, so nothing is erased until the first block arrives.
    erasePending_ = true;
    mode_ = LoaderMode::Download;
    way_ = Way::None;
    blocks_ = 0;
    crc_ = 0;
}

void Loader::Store(const Command& command) {
    const Bytes& frame = command.payload;
    if (mode_ != LoaderMode::Download || command.ext != kind_)
        throw Breach{"a firmware block outside its download"};
    if (frame.size() < kFrameOverhead || frame[kMark] != 'R' || frame[kMark + 1] != '0')
        throw Breach{"a firmware block begins with R0"};
    const uint32_t address = GetBe32(frame, kAddress);
    const size_t length = size_t{frame[kLength]} << 8 | frame[kLength + 1];
    if (length > kLongestBlock || frame.size() != length + kFrameOverhead)
        throw Breach{"a firmware block holds at most 4096 bytes, as many as it says"};
    uint8_t sum = 0;
    // The sum runs from the address to the last data byte, without R0 and the checksum. Together
    // with the checksum it must make 0xFF: a sum of 0x3A needs 0xC5.
    for (size_t i = kAddress; i + 1 < frame.size(); ++i)
        sum = static_cast<uint8_t>(sum + frame[i]);
    if (static_cast<uint8_t>(sum + frame.back()) != 0xFF)
        throw Breach{"a firmware block with a wrong checksum"};
    // Added in 64 bits, because in 32 bits 0xFFFFFFFF + 1 would wrap to 0 and pass the limit.
    if (uint64_t{address} + length > kMemorySize || address < BootEnd(kind_))
        throw Breach{"a firmware block outside the application's memory"};

    // The first block erases the application's part of the memory; flash only clears bits, so a
    // byte written twice without an erase comes out spoilt.
    Bytes& target = Target(kind_);
    // The checks are all done by now, so a refused block leaves the memory, the counts and the
    // pending erase alone.
    if (erasePending_)
        std::fill(target.begin() + BootEnd(kind_), target.end(), 0xFF);
    erasePending_ = false;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = frame[kData + i];
        // Writing 0xF0 over 0x3C leaves 0x30. The CRC takes the byte as sent, not as stored.
        target[address + i] &= byte;
        crc_ = Crc32Step(crc_, byte);
    }
    // One byte wide, so the 256th block brings it back to 0.
    ++blocks_;
}

Bytes Loader::Acknowledgement() const {
    Bytes block(kAcknowledgeSize);
    block[kReady] = mode_ == LoaderMode::Normal ? 0 : 1;
    block[kBlocks] = blocks_;
    // Highest byte first: 0x12345678 is stored as 12 34 56 78.
    for (size_t i = 0; i < 4; ++i)
        block[kCrc + i] = static_cast<uint8_t>(crc_ >> (24 - 8 * i));
    return block;
}

} // namespace dov::sim
