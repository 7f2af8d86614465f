/*
 * Reads one packet within a time limit, and takes headers out of raw bytes.
 */
#include "link/framing.h"

#include "base/log.h"
#include "base/poll.h"

#include <cstring>

namespace dov::usb {

platform::DriverResult Usb_ReadOverlapped(const Pipes& pipes, std::span<uint8_t> buffer) {
    const platform::DriverReadResult result = pipes.in->Read(buffer, 2000ms);
    // The log depends on packet tracing, but the caller gets the failed result either way.
    if (result.ok() || !Log_TracesPackets())
        return result;
    if (!result.started)
        Log_Write("??? USB ERROR: overlapped operation not started (code: %#x)\n", result.error);
    else if (result.timedOut())
        Log_Write("??? USB ERROR overlapped operation timeout (returned: %#x)\n", 0U);
    else
        Log_Write("??? USB ERROR: overlapped operation failed (code: %#x)\n", result.error);
    return result;
}

DOV_CMD_HEADER Usb_HeaderOf(std::span<const uint8_t> packet) {
    DOV_CMD_HEADER header;
    // A byte copy puts no demand on the packet's alignment, and the header outlives the buffer.
    std::memcpy(WritableWireBytes(header).data(), packet.data(), sizeof header);
    return header;
}

} // namespace dov::usb
