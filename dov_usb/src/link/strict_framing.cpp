/*
 * Carries out one exchange with a reader and accepts it only if the transfer lengths and the
 * echoed command agree. Header and payload go out as separate transfers; a request then takes its
 * reply by one of two routes, chosen by page, while other headers expect none. Failures end as
 * nullopt, so 0 is a success without data.
 */
#include "link/framing.h"

#include "base/values.h"

#include <algorithm>
#include <vector>

namespace dov::usb {
namespace {

using platform::DriverResult;

constexpr size_t kHeaderSize = sizeof(DOV_CMD_HEADER);

bool Write(const Pipes& pipes, std::span<const uint8_t> bytes) {
    const DriverResult result = pipes.out->Write(bytes);
    return result.ok() && result.count == bytes.size();
}

// The reader pads a transfer of odd length with one byte, which needs room but is not kept.
DriverResult ReadPadded(const Pipes& pipes, std::span<uint8_t> buffer) {
    if (buffer.size() % 2 == 0)
        return Usb_ReadOverlapped(pipes, buffer);
    std::vector<uint8_t> padded(buffer.size() + 1);
    const DriverResult result = Usb_ReadOverlapped(pipes, padded);
    std::copy_n(padded.begin(), std::min(result.count, buffer.size()), buffer.begin());
    // The count still includes the pad byte: a 7-byte buffer can yield 8, which Delivered accepts.
    return result;
}

// An announced 7 may arrive as 7 or 8 bytes, an announced 8 only as 8.
bool Delivered(const DriverResult& result, size_t announced) {
    return result.ok() && (result.count == announced || result.count == announced + announced % 2);
}

// These pages are large. They follow their header as a transfer of their own, which goes straight
// into the caller's buffer.
bool IsDirectPage(const DOV_CMD_HEADER& request) {
    // The command is tested first because `arg` has other meanings elsewhere: 0x20 is Page::Front
    // here but DocumentAction::Free under Command::Document.
    return request.cmd == Command::ReadData &&
           IsOneOf(Page{request.arg}, {Page::Front, Page::Rear, Page::BuFront, Page::BuRear,
                                       Page::UvFront, Page::UvRear, Page::IrFront, Page::IrRear,
                                       Page::Strip, Page::Window1, Page::Window2, Page::Debug});
}

ReplySize SizeIfAnswers(const DOV_CMD_HEADER& request, const DOV_CMD_HEADER& answer) {
    if (answer.cmd != request.cmd || answer.arg != request.arg || answer.ext != request.ext)
        return std::nullopt;
    return std::min(answer.size.get(), request.size.get());
}

ReplySize ReadDirect(const Pipes& pipes, const DOV_CMD_HEADER& request, std::span<uint8_t> reply) {
    DOV_CMD_HEADER answer;
    if (!Delivered(Usb_ReadOverlapped(pipes, WritableWireBytes(answer)), kHeaderSize))
        return std::nullopt;
    // Read before the answer is matched, so a mismatched answer's data still leaves the pipe;
    // `reply` may be overwritten although the result is nullopt.
    if (!Delivered(ReadPadded(pipes, reply), answer.size.get()))
        return std::nullopt;
    return SizeIfAnswers(request, answer);
}

ReplySize ReadWhole(const Pipes& pipes, const DOV_CMD_HEADER& request, std::span<uint8_t> reply) {
    std::vector<uint8_t> packet(kHeaderSize + reply.size());
    const DriverResult result = ReadPadded(pipes, packet);
    const DOV_CMD_HEADER answer = Usb_HeaderOf(packet);
    // The expected length comes from the header itself: with 5 bytes announced, 15 or 16 must have
    // arrived.
    if (!Delivered(result, kHeaderSize + answer.size.get()))
        return std::nullopt;

    const ReplySize size = SizeIfAnswers(request, answer);
    if (size)
        std::copy_n(packet.begin() + kHeaderSize, *size, reply.begin());
    return size;
}

} // namespace

ReplySize Usb_TransactChecked(const Pipes& pipes, const DOV_CMD_HEADER& header,
                              std::span<const uint8_t> payload, std::span<uint8_t> reply) {
    if (!Write(pipes, WireBytes(header)) || (!payload.empty() && !Write(pipes, payload)))
        return std::nullopt;
    if (header.type != HeaderType::Request)
        return 0;
    return IsDirectPage(header) ? ReadDirect(pipes, header, reply)
                                : ReadWhole(pipes, header, reply);
}

} // namespace dov::usb
