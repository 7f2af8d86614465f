/*
 * Connects the host's commands for the serial port to the port itself and passes its bytes through
 * the loop-back. A send goes from its route to Transmit, which logs the bytes on the line and
 * hands them to Arrive; they then wait in a queue until Take removes them from the front. The line
 * settings are decoded from the serial register anew for each transfer, so a register write counts
 * from the next one on. While those settings do not carry, bytes are dropped silently in both
 * directions, without a breach.
 */
#include "machine/serial_port.h"

#include "machine/machine.h"

#include <algorithm>
#include <string_view>

namespace dov::sim {
namespace {

enum Field : size_t { kOpen = 0, kBaudRate = 2, kParity = 6, kDataBits = 7, kStopBits = 8 };
constexpr size_t kBlockSize = 12;
constexpr uint8_t kNewerRegister = 0x89;
constexpr uint8_t kOlderRegister = 0x72;
constexpr uint8_t kDataPage = 0x72;
// What the port takes from the host at once; the older reader keeps two bytes of its buffer.
constexpr size_t kNewerSendBuffer = 2048;
constexpr size_t kOlderSendBuffer = 2046;
constexpr uint32_t kFastestBaudRate = 115200;
constexpr std::string_view kParities = "NEOMS";

// With 7 data bits the mask is 0x7F, so 0xC1 goes out as 0x41. Callers check carries() first,
// which holds dataBits to 5 to 8 and so keeps the shift in range.
uint8_t Keep(const LineSettings& line, uint8_t byte) {
    return static_cast<uint8_t>(byte & ((1U << line.dataBits) - 1));
}

} // namespace

LineSettings LineSettings::From(const Bytes& block) {
    return {.open = block.at(kOpen) == 1,
            .baudRate = GetBe32(block, kBaudRate),
            .parity = block.at(kParity),
            .dataBits = block.at(kDataBits),
            .stopBits = block.at(kStopBits)};
}

// Parity and stop bits only decide whether the port carries at all; of the settings, dataBits
// alone changes the bytes.
bool LineSettings::carries() const {
    return open && baudRate != 0 && baudRate <= kFastestBaudRate && parity != 0 &&
           kParities.find(static_cast<char>(parity)) != std::string_view::npos && dataBits >= 5 &&
           dataBits <= 8 && stopBits >= 1 && stopBits <= 2;
}

LineSettings SerialPort::lineSettings() const {
    return LineSettings::From(settings_.block(Register::Serial));
}

void SerialPort::Transmit(const Bytes& data) {
    const LineSettings line = lineSettings();
    if (!line.carries())
        return;
    Bytes sent;
    sent.reserve(data.size());
    for (const uint8_t byte : data)
        sent.push_back(Keep(line, byte));
    line_.insert(line_.end(), sent.begin(), sent.end());
    // The oldest bytes go first: 65530 recorded and 10 more sent make 65540, so the first 4 are
    // cut.
    if (line_.size() > kRecordedLine)
        line_.erase(line_.begin(), line_.end() - kRecordedLine);
    Arrive(sent);
}

void SerialPort::Arrive(const Bytes& data) {
    const LineSettings line = lineSettings();
    if (!line.carries())
        return;
    for (const uint8_t byte : data) {
        // Bytes already queued win over later ones when the buffer is full.
        if (received_.size() < kReceiveBuffer)
            received_.push_back(Keep(line, byte));
    }
}

Bytes SerialPort::Take(size_t most) {
    const auto count = static_cast<ptrdiff_t>(std::min(most, received_.size()));
    Bytes taken(received_.begin(), received_.begin() + count);
    received_.erase(received_.begin(), received_.begin() + count);
    return taken;
}

void AddSerialRoutes(Machine& machine) {
    const bool older = machine.hardware.older();
    const uint8_t settings = older ? kOlderRegister : kNewerRegister;
    const size_t longest = older ? kOlderSendBuffer : kNewerSendBuffer;
    Routes& routes = machine.routes;
    // Settings gives register 0x89 a route on both generations, so the older reader has to refuse
    // it here.
    if (older) {
        const auto none = [](const Command&) -> Bytes {
            throw Breach{"this reader has no such command"};
        };
        routes.OnRequest(Cmd::ReadRegister, kNewerRegister, none);
        routes.OnRequest(Cmd::WriteRegister, kNewerRegister, none);
    }
    // Both generations share one block in the settings; only the number under which the host
    // reaches it differs.
    routes.OnRequest(Cmd::ReadRegister, settings,
                     [&](const Command&) { return machine.settings.block(Register::Serial); });
    routes.OnOrder(Cmd::WriteRegister, settings, [&](const Command& command) {
        if (command.payload.size() != kBlockSize)
            throw Breach{"the serial port's register has 12 bytes"};
        machine.settings.Overwrite(Register::Serial, command.payload);
        // Bytes that came in under the old settings must not be read under the new ones. The
        // record of the line stays.
        machine.serial.Reset();
    });
    // The limit is a local variable, so the handler keeps its own copy, while the machine must
    // outlive its routes. A payload that is too long is refused whole: on the older reader 2047
    // bytes send nothing.
    routes.OnOrder(Cmd::SendData, kDataPage, [&, longest](const Command& command) {
        if (command.payload.size() > longest)
            throw Breach{"the serial port takes at most " + std::to_string(longest) +
                         " bytes at a time"};
        machine.serial.Transmit(command.payload);
    });
    routes.OnRequest(Cmd::ReadData, kDataPage,
                     [&](const Command& command) { return machine.serial.Take(command.size); });
}

} // namespace dov::sim
