#include "driver/device.h"

#include "paper/scramble.h"
#include "platform/driver_module.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr int kStrictFromLevel = 113;
constexpr size_t kRecordedPayload = 8192;
constexpr size_t kHeaderSize = 10;
constexpr size_t kExtAt = 5;

std::string Describe(const Command& command) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "cmd 0x%02X arg 0x%02X ext %d size %u", command.cmd,
                  command.arg, command.ext, command.size);
    return text.data();
}

// Spares the header of a reply that has data: a bad header is refused at once, whereas bad data
// reaches the code that interprets it.
void Garble(std::span<uint8_t> bytes, uint64_t seed) {
    for (size_t i = bytes.size() > kHeaderSize ? kHeaderSize : 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<uint8_t>(Scramble(static_cast<uint32_t>(seed << 12 ^ i)) % 255 + 1);
}

} // namespace

Device::Device(Config settings, std::shared_ptr<BreachLog> breaches)
    : config(std::move(settings)), machine(config), breaches_(std::move(breaches)),
      framing_(machine.hardware.level() >= kStrictFromLevel) {}

std::optional<TransferFault> Device::NextTransfer() {
    ++transfers;
    if (!spoil || transfers < spoil->first)
        return {};
    const TransferFault fault = spoil->fault;
    if (transfers - spoil->first + 1 >= spoil->count)
        spoil.reset();
    if (fault == TransferFault::Unplug)
        Unplug();
    garbleNextRead_ |= fault == TransferFault::Garble;
    hostMisled_ |= fault == TransferFault::Garble || fault == TransferFault::Short;
    return fault;
}

uint32_t Device::Write(std::unique_lock<std::mutex>& lock, std::span<const uint8_t> data,
                       size_t& count) {
    const auto fault = NextTransfer();
    if (fault == TransferFault::Unplug)
        return platform::kDriverNotConnected;
    if (fault == TransferFault::Fail)
        return platform::kDriverGeneralFailure;
    if (fault == TransferFault::Short) {
        count = data.size() / 2;
        return 0;
    }
    count = data.size();
    if (!framing_.awaitsPayload() && framing_.Reset())
        Report("a command came before the last reply was read to its end");
    try {
        if (auto command = framing_.Receive(data))
            Execute(lock, *command);
    } catch (const Breach& breach) {
        Report(breach.what);
    }
    return 0;
}

void Device::Execute(std::unique_lock<std::mutex>& lock, const Command& command) {
    Bytes reply;
    try {
        reply = machine.Serve(command);
    } catch (const Breach& breach) {
        Report(Describe(command) + ": " + breach.what);
    }
    reply.resize(std::min<size_t>(reply.size(), command.size));

    Exchange recorded = command;
    recorded.payload.resize(std::min(command.payload.size(), kRecordedPayload));
    recorded.payload.shrink_to_fit();
    exchanges.Add(std::move(recorded));

    if (const Tap current = tap) {
        lock.unlock();
        current(command, reply);
        lock.lock();
        hostMisled_ |= reply.size() > command.size;
    }
    if (IsRequest(command))
        framing_.Reply(command, std::move(reply));
}

// A read with no reply waiting times out at once, since none could ever come.
uint32_t Device::Read(std::span<uint8_t> buffer, size_t& count) {
    const auto fault = NextTransfer();
    if (fault == TransferFault::Unplug)
        return platform::kDriverNotConnected;
    if (fault == TransferFault::Fail)
        return platform::kDriverGeneralFailure;
    const auto read = framing_.Read(buffer);
    if (!read) {
        Report("a read without a request");
        return platform::kDriverTimeout;
    }
    count = fault == TransferFault::Short ? *read / 2 : *read;
    std::fill_n(buffer.data() + count, *read - count, 0);
    if (fault == TransferFault::Mislabel && count >= kHeaderSize)
        ++buffer[kExtAt];
    if (std::exchange(garbleNextRead_, false))
        Garble(buffer.first(count), transfers);
    return 0;
}

// A new owner finds the path clear, whatever the last one left in it.
bool Device::Claim(const void* owner) {
    if (busy || (owner_ != nullptr && owner_ != owner))
        return false;
    owner_ = owner;
    hostMisled_ = false;
    framing_.Reset();
    machine.path.Advance();
    machine.path.ForgetDocuments();
    return true;
}

void Device::ReleaseClaim(const void* owner) {
    if (owner_ == owner)
        owner_ = nullptr;
}

void Device::Unplug() {
    plugged_ = false;
    ++connection_;
    owner_ = nullptr;
    framing_.Reset();
}

void Device::PlugIn() {
    if (!std::exchange(plugged_, true))
        machine.PowerOn();
}

void Device::Restart() {
    framing_.Reset();
    CancelSpoil();
    hostMisled_ = false;
    machine.PowerOn();
    machine.path.Restart();
}

void Device::Report(const std::string& breach) {
    if (!hostMisled_)
        breaches_->Add(config.model + ": " + breach);
}

} // namespace dov::sim
