// The two ways of putting one exchange on the pipes. The caller holds the channel.
#pragma once

#include "link/pipes.h"

#include <optional>

namespace dov::usb {

inline constexpr size_t kLargestPlainPayload = 0xFFFF;

// The number of reply bytes, which is 0 for a command; none when the exchange failed.
using ReplySize = std::optional<size_t>;

// Older readers, and newer ones below firmware level 113. Only this one writes the packet trace.
ReplySize Usb_TransactPlain(const Pipes& pipes, InterfaceKind interfaceKind,
                            const DOV_CMD_HEADER& header, std::span<const uint8_t> payload,
                            std::span<uint8_t> reply);

// The reply must repeat the request, and be as long as its header says.
ReplySize Usb_TransactChecked(const Pipes& pipes, const DOV_CMD_HEADER& header,
                              std::span<const uint8_t> payload, std::span<uint8_t> reply);

// One read, bounded so that a silent reader cannot hold a thread.
platform::DriverResult Usb_ReadOverlapped(const Pipes& pipes, std::span<uint8_t> buffer);

// The header at the start of a reply of at least that length.
DOV_CMD_HEADER Usb_HeaderOf(std::span<const uint8_t> packet);

} // namespace dov::usb
