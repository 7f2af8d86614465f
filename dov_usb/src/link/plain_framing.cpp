/*
 * Carries out one exchange as plain transfers: the header, then the payload if there is one, then
 * the reply to a request. Usb_TransactPlain gives 0 for a command and otherwise chooses between
 * one read for header and data together and two for image pages. A transfer that fails or falls
 * short gives no size. A PacketTrace made just before each transfer times it and logs it while
 * tracing is on.
 */
#include "link/framing.h"

#include "base/log.h"
#include "base/poll.h"
#include "base/text.h"
#include "base/values.h"

#include <algorithm>
#include <vector>

namespace dov::usb {
namespace {

using platform::DriverResult;

constexpr size_t kHeaderSize = sizeof(DOV_CMD_HEADER);

// Times one transfer, and writes its line of the packet trace.
class PacketTrace {
public:
    void sent(const DOV_CMD_HEADER* header, const DriverResult& result, size_t asked) const {
        // Tested before the text is built, so that untraced transfers cost no formatting.
        if (Log_TracesPackets())
            write("OUT->: " + Describe(header) + ": sent", result, asked);
    }

    void received(const DOV_CMD_HEADER* header, bool withData, const DriverResult& result,
                  size_t asked) const {
        if (Log_TracesPackets())
            write("IN<- : " + Describe(header) + (withData ? " + data" : "") + ": received", result,
                  asked);
    }

private:
    static std::string Describe(const DOV_CMD_HEADER* header) {
        if (!header)
            return "Data";
        return Format("Header (type=%#x, cmd=%#x, arg=%#x, ext=%#x, size=%#x)", Raw(header->type),
                      Raw(header->cmd), header->arg, header->ext, header->size.get());
    }

    void write(const std::string& what, const DriverResult& result, size_t asked) const {
        const int32_t end = Log_Milliseconds();
        const std::string error = result.ok() ? "" : Format("*** ERROR: %#x ***", result.error);
        // The difference is taken in 64 bits because it can overflow 32. If the clock wraps from
        // 2147483647 to -2147483648, the result is -4294967295, which the cast turns into 1 ms.
        Log_Write("@%10d ms%s USB %s %#3x of %#3x in %6d ms\n", end, error.c_str(), what.c_str(),
                  static_cast<unsigned>(result.count), static_cast<unsigned>(asked),
                  static_cast<int32_t>(int64_t{end} - start_));
    }

    // Set when the object is built, so a trace belongs directly before its transfer.
    int32_t start_ = Log_Milliseconds();
};

bool Write(const Pipes& pipes, std::span<const uint8_t> bytes, const DOV_CMD_HEADER* header) {
    const PacketTrace trace;
    const DriverResult result = pipes.out->Write(bytes);
    trace.sent(header, result, bytes.size());
    // A write that the driver accepts but cuts short counts as failed.
    return result.ok() && result.count == bytes.size();
}

bool Usb_WritePacket(const Pipes& pipes, const DOV_CMD_HEADER& header,
                     std::span<const uint8_t> payload) {
    // The payload goes out only after the whole header did, and an empty one causes no second
    // transfer.
    return Write(pipes, WireBytes(header), &header) &&
           (payload.empty() || Write(pipes, payload, nullptr));
}

// The reader sends an image's header and its data as two transfers.
bool IsImagePage(const DOV_CMD_HEADER& request) {
    // The command is tested first because `arg` names a page only for the data commands; in a
    // register read it is a register.
    return request.cmd == Command::ReadData &&
           IsOneOf(Page{request.arg},
                   {Page::Front, Page::Rear, Page::Strip, Page::Window1, Page::Window2});
}

// A reply that ends before the length that it announces has lost data.
ReplySize SizeIfWhole(const DOV_CMD_HEADER& answer, size_t asked, size_t received) {
    // With 100 bytes asked for and 80 announced, 80 received bytes give 80, and 60 give none. With
    // 200 announced, the 100 asked for are enough.
    const size_t size = std::min<size_t>(answer.size.get(), asked);
    return received >= size ? ReplySize(size) : std::nullopt;
}

ReplySize ReadImagePage(const Pipes& pipes, std::span<uint8_t> reply) {
    DOV_CMD_HEADER answer;
    const PacketTrace headerTrace;
    const DriverResult header = Usb_ReadOverlapped(pipes, WritableWireBytes(answer));
    headerTrace.received(&answer, false, header, kHeaderSize);
    if (!header.ok() || header.count != kHeaderSize)
        return std::nullopt;

    const PacketTrace dataTrace;
    // The data goes straight into the caller's buffer, which may therefore be partly overwritten
    // when the exchange fails.
    const DriverResult data = Usb_ReadOverlapped(pipes, reply);
    dataTrace.received(nullptr, false, data, reply.size());
    return data.ok() ? SizeIfWhole(answer, reply.size(), data.count) : std::nullopt;
}

ReplySize Usb_ReadPacket(const Pipes& pipes, std::span<uint8_t> reply) {
    // The vector starts out zeroed, so after a failed read the trace shows zeros where no header
    // bytes arrived.
    std::vector<uint8_t> packet(kHeaderSize + reply.size());
    const PacketTrace trace;
    const DriverResult result = Usb_ReadOverlapped(pipes, packet);
    const DOV_CMD_HEADER answer = Usb_HeaderOf(packet);
    trace.received(&answer, true, result, packet.size());
    if (!result.ok() || result.count < kHeaderSize)
        return std::nullopt;

    // The count was checked against the header's size above, so this subtraction cannot wrap.
    const ReplySize size = SizeIfWhole(answer, reply.size(), result.count - kHeaderSize);
    // The whole buffer is filled, not just `size` bytes; what the reader did not send arrives as
    // zeros. On failure the reply is left untouched.
    if (size)
        std::copy(packet.begin() + kHeaderSize, packet.end(), reply.begin());
    return size;
}

} // namespace

ReplySize Usb_TransactPlain(const Pipes& pipes, InterfaceKind interfaceKind,
                            const DOV_CMD_HEADER& header, std::span<const uint8_t> payload,
                            std::span<uint8_t> reply) {
    if (!Usb_WritePacket(pipes, header, payload))
        return std::nullopt;
    // A command has no reply, and a read for one would only wait for its timeout.
    if (header.type != HeaderType::Request)
        return 0;
    if (interfaceKind == InterfaceKind::InFirst)
        Pause(10ms);
    return IsImagePage(header) ? ReadImagePage(pipes, reply) : Usb_ReadPacket(pipes, reply);
}

} // namespace dov::usb
