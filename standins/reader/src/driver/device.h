// One reader on the bus: its plug, its pipes and the faults that a test has planned for them.
#pragma once

#include "driver/breach_log.h"
#include "driver/framing.h"
#include "machine/machine.h"

#include <mutex>

namespace dov::sim {

// Everything but the constant members is guarded by `mutex`, which callers hold.
class Device {
public:
    Device(Config settings, std::shared_ptr<BreachLog> breaches);

    // Each gives a driver error code. `Write` lets go of the lock while the tap runs.
    uint32_t Write(std::unique_lock<std::mutex>& lock, std::span<const uint8_t> data,
                   size_t& count);
    uint32_t Read(std::span<uint8_t> buffer, size_t& count);
    void AbortPipes() { framing_.Reset(); }

    bool Claim(const void* owner);
    void ReleaseClaim(const void* owner);
    void Unplug();
    void PlugIn();
    void Restart();
    void Report(const std::string& breach);

    bool plugged() const { return plugged_; }
    // Changes at every unplugging, which is how older handles know that they are stale.
    int connection() const { return connection_; }

    struct Spoil {
        uint64_t first; // counted like `transfers`
        uint64_t count;
        TransferFault fault;
    };

    const Config config;
    std::mutex mutex;
    Machine machine;
    Record<Exchange> exchanges;
    Tap tap;
    std::optional<Spoil> spoil;
    uint64_t transfers = 0;
    int aborts = 0;
    int openHandles = 0;
    bool busy = false;

    // Also a garble planned at a write, which waits for the next read.
    void CancelSpoil() {
        spoil.reset();
        garbleNextRead_ = false;
    }

private:
    std::optional<TransferFault> NextTransfer();
    void Execute(std::unique_lock<std::mutex>& lock, const Command& command);

    std::shared_ptr<BreachLog> breaches_;
    Framing framing_;
    const void* owner_ = nullptr;
    bool plugged_ = true;
    int connection_ = 0;
    bool garbleNextRead_ = false;
    bool hostMisled_ = false; // by spoilt data, so what it does next is no breach
};

} // namespace dov::sim
