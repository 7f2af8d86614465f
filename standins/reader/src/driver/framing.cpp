#include "driver/framing.h"

#include <algorithm>

namespace dov::sim {
namespace {

enum Header : size_t { kType = 0, kCmd = 2, kArg = 4, kExt = 5, kSize = 6, kHeaderSize = 10 };
constexpr size_t kReserved[] = {1, 3, 9};
constexpr uint8_t kRequestType = '(';
constexpr uint8_t kOrderType = '*';
constexpr uint8_t kPad = 0xEE; // not 0, so that a host that keeps it is found out

Command ParseHeader(std::span<const uint8_t> header) {
    if (header.size() < kHeaderSize)
        throw Breach{"a header of " + std::to_string(header.size()) + " bytes"};
    for (const size_t at : kReserved) {
        if (header[at] != 0)
            throw Breach{"a reserved header byte is not 0"};
    }
    const auto size =
        static_cast<uint32_t>(header[kSize] << 16 | header[kSize + 1] << 8 | header[kSize + 2]);
    Command command{header[kType], header[kCmd], header[kArg], header[kExt], size, {}};
    if (command.type != (IsRequest(command) ? kRequestType : kOrderType))
        throw Breach{"the header type does not suit command " + std::to_string(command.cmd)};
    return command;
}

} // namespace

std::optional<Command> Framing::Receive(std::span<const uint8_t> data) {
    if (data.empty())
        return {};
    if (!incoming_) {
        incoming_ = ParseHeader(data);
        data = data.subspan(kHeaderSize);
    }
    Bytes& payload = incoming_->payload;
    const size_t expected = IsRequest(*incoming_) ? 0 : incoming_->size;
    payload.insert(payload.end(), data.begin(), data.end());
    if (payload.size() < expected)
        return {};
    Command command = std::move(*incoming_);
    incoming_.reset();
    if (command.payload.size() > expected)
        throw Breach{"more payload than the header announced"};
    return command;
}

void Framing::Reply(const Command& request, Bytes data) {
    replyHeader_.assign(kHeaderSize, 0);
    replyHeader_[kType] = request.type;
    replyHeader_[kCmd] = request.cmd;
    replyHeader_[kArg] = request.arg;
    replyHeader_[kExt] = request.ext;
    replyHeader_[kSize] = static_cast<uint8_t>(data.size() >> 16);
    PutBe16(replyHeader_, kSize + 1, static_cast<int>(data.size() & 0xFFFF));
    if (padsReplies_ && data.size() % 2 != 0)
        data.push_back(kPad);
    replyData_ = std::move(data);
    replyPosition_ = 0;
    replyOpen_ = true;
}

std::optional<size_t> Framing::Read(std::span<uint8_t> buffer) {
    if (!replyOpen_)
        return {};
    const size_t ofHeader = std::min(buffer.size(), replyHeader_.size());
    std::copy_n(replyHeader_.data(), ofHeader, buffer.data());
    replyHeader_.erase(replyHeader_.begin(), replyHeader_.begin() + static_cast<int>(ofHeader));

    const size_t ofData = std::min(buffer.size() - ofHeader, replyData_.size() - replyPosition_);
    std::copy_n(replyData_.data() + replyPosition_, ofData, buffer.data() + ofHeader);
    replyPosition_ += ofData;

    // After a read of the header alone, a read of the data may follow even when there is none.
    if (replyPosition_ == replyData_.size() && (ofHeader == 0 || buffer.size() > ofHeader))
        Reset();
    return ofHeader + ofData;
}

bool Framing::Reset() {
    const bool unread = !replyHeader_.empty() || replyPosition_ < replyData_.size();
    *this = Framing(padsReplies_);
    return unread;
}

} // namespace dov::sim
