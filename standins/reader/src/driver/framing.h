// The byte streams of the two bulk pipes: commands in, replies out.
#pragma once

#include "machine/command.h"

namespace dov::sim {

class Framing {
public:
    explicit Framing(bool padsReplies) : padsReplies_(padsReplies) {}

    // Gives a command once its header and all of its payload have come. Throws `Breach`.
    std::optional<Command> Receive(std::span<const uint8_t> data);

    void Reply(const Command& request, Bytes data);
    // Nothing when no reply is waiting.
    std::optional<size_t> Read(std::span<uint8_t> buffer);

    // Drops what is half sent in either direction; tells whether a reply was among it.
    bool Reset();
    bool awaitsPayload() const { return incoming_.has_value(); }

private:
    bool padsReplies_;
    std::optional<Command> incoming_;
    Bytes replyHeader_;
    Bytes replyData_;
    size_t replyPosition_ = 0; // in the data
    bool replyOpen_ = false;
};

} // namespace dov::sim
