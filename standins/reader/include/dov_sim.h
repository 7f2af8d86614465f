// Steers the simulated reader from a test. Link `dov_simdrv`: it is the very module that the device
// library loads.
//
//     auto reader = dov::sim::AttachOnly({.model = "DOV7211"});
//     reader.loadSamples(3);
//     reader.load(dov::sim::SampleSheet(4), dov::sim::Mishap::Jam);
//     ... scan ...
//     EXPECT_EQ(reader.pocketed().size(), 3U);
//     EXPECT_EQ(dov::sim::Breaches(), "");
//
// A process that attaches nothing gets the one reader that DOV_SIM_READER, DOV_SIM_HOPPER and
// DOV_SIM_RATE describe. Every function may be called from any thread, at any time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dov_sim_paper.h"

namespace dov::sim {

using Bytes = std::vector<uint8_t>;

// | model     | machine class | pockets | scanner units        | optical codeline        |
// |-----------|---------------|---------|----------------------|-------------------------|
// | DOV7206   | 13            | 3       | colour, ultraviolet  | recognition module      |
// | DOV7211   | 14            | 12      | colour               | recognition module      |
// | DOV6205AF | 2             | 2       | colour               | recognition module      |
// | DOV5205AF | 6             | 1       | colour               | the host reads a strip  |
// | DOV8210   | 16            | 1       | A4, colour, infrared | the host reads the page |
// | DOV7200   | older generation, 3 pockets, colour, recognition module                 |||
// | DOV7210   | older generation, 12 pockets (sorter), colour, recognition module       |||
//
// Any other name is a DOV7206 that calls itself so. All have a magnetic head, and all but the
// DOV8210 a printer; the DOV7206, DOV7211, DOV7200 and DOV7210 also have a badge reader.
struct Config {
    std::string model = "DOV7206";
    int firmwareLevel = 134; // newer generation only
    std::string serialNumber = "1234567";
    int rate = 0;           // documents a minute; 0 for no mechanical delay
    int pocketCapacity = 0; // sheets until a pocket is full; 0 for no limit
    int imageMemory = 8;    // documents whose images it can hold
    int shadingMode = 4;    // 3 to 6; applies above firmware level 115
    std::map<int, uint8_t>
        hardware{}; // bytes of the hardware-configuration register that differ from the model's
    std::optional<int> generation{};           // 2 or 3, where it differs from the model's
    int interfaceKind = 2;                     // 1: the first pipe is the IN pipe; 2: the second is
    std::optional<uint16_t> usbRelease{};      // bcdDevice; by default that of the generation
    std::optional<std::string> manufacturer{}; // the USB manufacturer string
    std::optional<std::string>
        userConfig{}; // the text channel's configuration; by default built on the serial number
    // The recognition module's loader, where the hardware has a module.
    std::string moduleVersion = "12.50"; // as its version query answers
    uint8_t moduleStatus = 0;
    uint8_t moduleType = 1; // 1: sectors of 64 KiB, numbered from 3; else of 16 KiB, from 0
};

// Where the firmware loader stands: service mode also serves the older text channel.
enum class LoaderMode { Normal, Service, Download };

// One command as the reader received it.
struct Exchange {
    uint8_t type = 0;
    uint8_t cmd = 0;
    uint8_t arg = 0;
    uint8_t ext = 0;
    uint32_t size = 0;
    Bytes payload; // what followed the header; the record keeps the first 8 KiB
};

struct Pocketed {
    int number = 0; // `Sheet::number`
    int pocket = 0;
    std::string endorsement;
    bool operator==(const Pocketed&) const = default;
};

enum class TransferFault {
    Fail,     // the transfer reports an error and moves nothing
    Short,    // it reports success with half of the bytes
    Garble,   // the reply's bytes are scrambled (at a write: those of the next read)
    Mislabel, // at the read of a reply's header: it names another ext than the request did
    Unplug,   // the reader is pulled out, and stays out until `plugIn`
};

// Sees each command after the reader has served it, and may change the reply data of a request. It
// runs on the host's thread, inside the transfer, and may steer the reader.
using Tap = std::function<void(const Exchange& command, Bytes& reply)>;

class Device;

// A handle on one simulated reader; copies steer the same one. Its records keep their latest 4096
// entries.
class DOV_SIM_API Reader {
public:
    explicit Reader(std::shared_ptr<Device> device) : device_(std::move(device)) {}

    // Paper. Sheets are fed in the order in which they were loaded.
    void loadSamples(int count, int firstNumber = 1, Format format = Format::Cheque) const;
    void load(Sheet sheet) const;
    void load(Sheet sheet, Mishap mishap) const;
    void emptyHopper() const;
    int sheetsInHopper() const;
    void fillPocket(int pocket) const;
    void emptyPocket(int pocket) const;
    // The operator empties every pocket; from now on each is full once it holds `capacity`
    // sheets, or never with 0.
    void emptyPockets(int capacity) const;
    std::vector<Pocketed> pocketed() const;
    int documentsHeld() const; // ids that the host has not freed yet

    // While on, every document's codeline is still being read, also one fed before.
    void holdCodelines(bool hold) const;

    // Badge reader. An empty text is a track that the card lacks.
    void swipeBadge(const std::array<std::string, 3>& tracks, bool readable = true) const;

    // Serial port, with a loop-back plug: what it sends comes back to it. A port that is closed, or
    // set to what no port can do, passes nothing; one of fewer than 8 data bits drops the high
    // bits; its receive buffer holds 4096 bytes.
    Bytes serialLine() const;                    // every byte that it sent, as the line carried it
    void serialArrive(const Bytes& bytes) const; // bytes from the line, as a peer would send them

    // What the reader holds.
    Bytes registerBytes(uint8_t number, uint8_t ext = 0) const; // as a read would give them
    void setRegisterBytes(uint8_t number,
                          const Bytes& bytes) const; // a settings register, from its first byte on
    Bytes calibrationTable(uint8_t id) const;
    Bytes inkjetFont(int printer = 1) const;      // printer 1, 2 or 3; chunks are put together
    std::vector<std::string> tableBlocks() const; // the blocks of the text tables received
    std::vector<int> beeps() const;               // their frequencies
    Bytes magneticSamples(int sheetNumber) const; // the signal that it records for that sample
    void setDebugData(Bytes data) const;

    // Firmware. Each memory starts with a factory image that holds no 0xFF run to speak of.
    // What downloads of that kind write, 4 MiB; for kind 1, the recognition module's memory.
    Bytes flash(uint8_t fileKind) const;
    LoaderMode loaderMode() const;
    int firmwareRestarts() const; // downloads that the host has ended
    // The recognition module's, written through its text dialogue, or, on a reader whose hardware
    // byte 9 is 0x84 or 0x86, by blocks of kind 1 that the reader passes on. Any other reader
    // refuses such blocks as a breach.
    Bytes moduleMemory() const;
    std::vector<std::string> moduleCommands() const;
    bool moduleImageComplete() const; // its memory holds the completion marker
    int moduleRestarts() const;

    // The link.
    std::vector<Exchange> exchanges() const;
    std::vector<Exchange> exchanges(uint8_t cmd, std::optional<uint8_t> arg = {}) const;
    void forgetExchanges() const;
    void setTap(Tap tap) const;
    uint64_t transfers() const; // reads and writes on the pipes so far
    int aborts() const;         // abort requests on the write pipe so far
    // Spoils `count` transfers from the n-th on; 1 is the next one.
    void spoilTransfer(uint64_t n, TransferFault fault = TransferFault::Fail,
                       uint64_t count = 1) const;
    bool spoilPending() const; // that transfer has not come yet
    void cancelSpoil() const;  // also a garble of a write, which waits for the next read
    void unplug() const;       // open handles fail from now on, also after `plugIn`
    void plugIn() const; // registers are back at their power-on values; the hopper keeps its paper
    // Back at power-on as after `plugIn`, with document ids from 1 again and no half-sent command,
    // unread reply or planned fault, while the host's handles stay good: for a fuzzer that keeps
    // one reader open.
    void restart() const;
    void setBusy(bool busy) const; // claimed by another process
    int openHandles() const;

private:
    std::shared_ptr<Device> device_;
};

// Adds a reader, with an empty hopper, behind those attached before.
DOV_SIM_API Reader Attach(const Config& config = {});

// Removes every reader and forgets the breaches.
DOV_SIM_API void DetachAll();

// `DetachAll`, then `Attach`.
DOV_SIM_API Reader AttachOnly(const Config& config = {});

// Each breach of the protocol so far, on any reader, one to a line. A test that leaves one has
// failed.
DOV_SIM_API std::string Breaches();

// For a test that provokes breaches on purpose: gives them and forgets them.
DOV_SIM_API std::string TakeBreaches();

} // namespace dov::sim
