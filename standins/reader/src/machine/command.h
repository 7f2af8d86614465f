// Commands as the firmware sees them, and the table that leads each to the unit that serves it.
#pragma once

#include "dov_sim.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace dov::sim {

using Command = Exchange;

enum class Cmd : uint8_t {
    Control = 0x80,
    Document = 0x90,
    WriteRegister = 0x91,
    ReadRegister = 0x92,
    SendData = 0x93,
    ReadData = 0x94,
    ModeSwitch = 0xA1,
};

// Arguments of Cmd::ModeSwitch.
inline constexpr uint8_t kServiceMode = 0x10; // the older text channel, or a firmware download
inline constexpr uint8_t kNormalMode = 0x11;
inline constexpr uint8_t kFinishDownload = 0x20;

// Registers that more than one unit serves: each in a mode or on a generation of its own.
inline constexpr uint8_t kStripRegister = 0x30;
inline constexpr uint8_t kAcknowledgeRegister = 0x50;

inline bool IsRequest(const Command& command) {
    const auto cmd = static_cast<Cmd>(command.cmd);
    return cmd == Cmd::ReadRegister || cmd == Cmd::ReadData;
}

// Thrown by a unit when the host does what a reader cannot accept. The command has no effect, and
// a request gets an empty reply.
struct Breach {
    std::string what;
};

class Routes {
public:
    using Request = std::function<Bytes(const Command&)>;
    using Order = std::function<void(const Command&)>;

    // A later route takes the place of an earlier one.
    void OnRequest(Cmd cmd, uint8_t arg, Request serve) { routes_[{cmd, arg}] = std::move(serve); }
    void OnOrder(Cmd cmd, uint8_t arg, Order obey) {
        OnRequest(cmd, arg, [obey = std::move(obey)](const Command& command) {
            obey(command);
            return Bytes{};
        });
    }

    // The route that a later one is about to replace, so that it can pass commands on; null when
    // there is none.
    Request Find(Cmd cmd, uint8_t arg) const {
        const auto route = routes_.find({cmd, arg});
        return route == routes_.end() ? Request{} : route->second;
    }

    Bytes Serve(const Command& command) const {
        const auto route = routes_.find({static_cast<Cmd>(command.cmd), command.arg});
        if (route == routes_.end())
            throw Breach{"this reader has no such command"};
        return route->second(command);
    }

private:
    std::map<std::pair<Cmd, uint8_t>, Request> routes_;
};

inline void PutBe16(Bytes& block, size_t at, int value) {
    block.at(at) = static_cast<uint8_t>(value >> 8);
    block.at(at + 1) = static_cast<uint8_t>(value);
}

inline uint32_t GetBe32(const Bytes& block, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | block.at(at + i);
    return value;
}

inline Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string ToText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace dov::sim
