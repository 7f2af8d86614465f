/*
 * Opens a reader's pipes and runs exchanges over them one at a time, by the framing currently set.
 * All links share one driver, connected on demand, while each link has its own channel that
 * `transact` and `close` must hold before touching the pipes.
 */
#include "link/usb_link.h"

#include "base/log.h"
#include "base/poll.h"
#include "link/framing.h"

namespace dov::usb {
namespace {

constexpr Milliseconds kChannelWait = 10s;

Guarded<std::shared_ptr<platform::UsbDriver>>& DriverSlot() {
    static Immortal<Guarded<std::shared_ptr<platform::UsbDriver>>> slot;
    return *slot;
}

// Connected on first use: that may load a module, which attach must not do needlessly.
std::shared_ptr<platform::UsbDriver> Driver() {
    return DriverSlot().update([](std::shared_ptr<platform::UsbDriver>& driver) {
        if (!driver)
            driver = platform::ConnectUsbDriver();
        return driver;
    });
}

} // namespace

// Defined here because destroying the unique_ptr needs the complete Pipes type, which the header
// only declares.
UsbLink::UsbLink() = default;
UsbLink::~UsbLink() = default;

DOV_STATUS UsbLink::open(uint32_t index) {
    pipes_.reset();
    framing_ = Framing::Plain;
    auto pipes = std::make_unique<Pipes>();
    DOV_TRY(Usb_OpenPipes(*Driver(), index, *pipes, identity_));
    // Stored only after opening succeeded, so a failed `open` leaves the link closed.
    pipes_ = std::move(pipes);
    return DOV_ST_OK;
}

// Should the channel not come free, the pipes close with the link.
void UsbLink::close() {
    if (const SemaphoreHold channel{channel_, kChannelWait})
        pipes_.reset();
}

DOV_STATUS UsbLink::transact(const DOV_CMD_HEADER& header, std::span<const uint8_t> payload,
                             std::span<uint8_t> reply, size_t& replySize) {
    if (framing_ == Framing::Plain && payload.size() > kLargestPlainPayload)
        return DOV_ST_COMM;
    const SemaphoreHold channel(channel_, kChannelWait);
    // Tested under the channel, since `close` may have dropped the pipes during the wait.
    if (!channel || !pipes_)
        return DOV_ST_COMM;

    const ReplySize size =
        framing_ == Framing::Strict
            ? Usb_TransactChecked(*pipes_, header, payload, reply)
            : Usb_TransactPlain(*pipes_, identity_.interfaceKind, header, payload, reply);
    // `replySize` keeps its old value on failure.
    if (!size) {
        pipes_->abortWrite();
        return DOV_ST_COMM;
    }
    replySize = *size;
    return DOV_ST_OK;
}

void Usb_ReleaseDriver() {
    // A later `open` would connect the driver again.
    DriverSlot().set(nullptr);
}

void Usb_LogError(int line, uint32_t error) {
    Log_Win32Error(".\\src\\_Usb", line, error);
}

} // namespace dov::usb
