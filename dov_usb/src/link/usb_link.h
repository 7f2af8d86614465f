#pragma once

#include "base/status.h"
#include "base/sync.h"
#include "link/protocol.h"

#include <memory>
#include <string>

namespace dov::usb {

struct Pipes;

enum class Generation { Older = 2, Newer = 3 };

// The order of the interface's two pipes.
enum class InterfaceKind : uint8_t { InFirst = 1, OutFirst = 2 };

// What a reader's USB descriptors say.
struct UsbIdentity {
    Generation generation = Generation::Older;
    std::string product;
    std::string vendor; // the vendor id, as two characters
    InterfaceKind interfaceKind = InterfaceKind::InFirst;
};

enum class Framing { Plain, Strict };

// The connection to one reader. Exchanges (exchange.h) and `close` may come from any thread;
// `open` and `setFraming` only before the link is shared.
class UsbLink {
public:
    UsbLink();
    ~UsbLink();

    // Claims the index-th reader, with the plain framing. Gives DOV_ST_NOT_FOUND past the last
    // one, DOV_ST_BUSY or DOV_ST_USB_OPEN.
    DOV_STATUS open(uint32_t index);

    // Lets the exchange in progress end; later ones fail.
    void close();

    void setFraming(Framing framing) { framing_ = framing; }
    const UsbIdentity& identity() const { return identity_; }

    DOV_STATUS transact(const DOV_CMD_HEADER& header, std::span<const uint8_t> payload,
                        std::span<uint8_t> reply, size_t& replySize);

private:
    Semaphore channel_;
    std::unique_ptr<Pipes> pipes_; // null when closed; used under channel_
    UsbIdentity identity_;
    Framing framing_ = Framing::Plain;
};

// Lets go of the USB driver, at detach.
void Usb_ReleaseDriver();

// Writes the log's error line for a failed step of opening a reader.
void Usb_LogError(int line, uint32_t error = 0);

} // namespace dov::usb
