// The reader's firmware loader: a flash memory for each kind of image that it takes, entered
// through a reset of the boot state and two mode switches, and fed with checked blocks. Blocks for
// the recognition module go into the module's memory, on the readers that pass them on.
#pragma once

#include "machine/command.h"
#include "machine/hardware.h"

#include <functional>

namespace dov::sim {

class Loader {
public:
    static constexpr size_t kMemorySize = 4 << 20;

    // `moduleMemory` gives the recognition module's memory.
    Loader(const Hardware& hardware, std::function<Bytes&()> moduleMemory)
        : older_(hardware.older()), passesModuleBlocks_(hardware.passesModuleBlocks()),
          moduleMemory_(std::move(moduleMemory)) {}

    // Passes on to the routes that these replace.
    void AddRoutes(Routes& routes);

    // Called for every command: the way into a download must come in one go.
    void Observe(const Command& command);
    void PowerOn();

    LoaderMode mode() const { return mode_; }
    int restarts() const { return restarts_; }
    const Bytes& memory(uint8_t kind);

private:
    enum class Way : uint8_t { None, BootReset, NormalAfterReset };

    uint32_t BootEnd(uint8_t kind) const;
    Bytes& Target(uint8_t kind);
    void Switch(uint8_t mode, uint8_t ext);
    void Store(const Command& command);
    Bytes Acknowledgement() const;

    bool older_;
    bool passesModuleBlocks_;
    std::function<Bytes&()> moduleMemory_;
    std::map<uint8_t, Bytes> memories_;
    LoaderMode mode_ = LoaderMode::Normal;
    Way way_ = Way::None;
    uint8_t kind_ = 0;
    uint8_t blocks_ = 0;
    bool erasePending_ = false;
    uint32_t crc_ = 0;
    int restarts_ = 0;
};

} // namespace dov::sim
