// Exchanges with the reader. Each one holds the link's channel from its first write to its last
// read and takes no other lock, so any thread may call these, with any lock held. Each gives
// DOV_ST_OK or DOV_ST_COMM.
#pragma once

#include "base/status.h"
#include "link/protocol.h"

namespace dov::usb {

class UsbLink;

// A header with its payload (a command) or its reply (a request); the size field is filled in here.
// `*replySize` never exceeds the buffer. Clear the buffer first where a reply may be shorter.
DOV_STATUS Usb_Transact(UsbLink& link, DOV_CMD_HEADER header, std::span<const uint8_t> payload,
                        std::span<uint8_t> reply, size_t* replySize);

// The header's type follows from the command.
DOV_STATUS Usb_Command(UsbLink& link, Command cmd, uint8_t arg, uint8_t ext,
                       std::span<const uint8_t> payload = {}, std::span<uint8_t> reply = {},
                       size_t* replySize = nullptr);

DOV_STATUS Usb_Control(UsbLink& link, Control control);
DOV_STATUS Usb_Document(UsbLink& link, DocumentAction action, uint8_t documentId);
DOV_STATUS Usb_SwitchMode(UsbLink& link, ReaderMode mode, uint8_t ext);

DOV_STATUS Usb_WriteRegister(UsbLink& link, Register reg, uint8_t ext,
                             std::span<const uint8_t> bytes);
DOV_STATUS Usb_ReadRegister(UsbLink& link, Register reg, uint8_t ext, std::span<uint8_t> bytes,
                            size_t* received = nullptr);

DOV_STATUS Usb_SendData(UsbLink& link, Page page, uint8_t ext, std::span<const uint8_t> data);
DOV_STATUS Usb_ReadData(UsbLink& link, Page page, uint8_t ext, std::span<uint8_t> buffer,
                        size_t* received = nullptr);

} // namespace dov::usb
