/*
 * Turns typed calls into exchanges on the link. The named wrappers pick a command and its argument
 * byte, Usb_Command derives the header's type from the command, and Usb_Transact fills in the size
 * and passes everything to the UsbLink. Nothing is kept here between calls.
 */
#include "link/exchange.h"

#include "base/values.h"
#include "link/usb_link.h"

#include <algorithm>

namespace dov::usb {

DOV_STATUS Usb_Transact(UsbLink& link, DOV_CMD_HEADER header, std::span<const uint8_t> payload,
                        std::span<uint8_t> reply, size_t* replySize) {
    // A payload that is too long is refused before anything is sent, whereas a reply buffer that
    // is too long is merely used in part.
    if (payload.size() > DOV_CMD_HEADER::kMaxSize)
        return DOV_ST_COMM;
    reply = reply.first(std::min<size_t>(reply.size(), DOV_CMD_HEADER::kMaxSize));
    const bool isRequest = header.type == HeaderType::Request;
    // The size states what follows the header in either direction: a read into 512 bytes announces
    // 512, a command with a 20-byte payload announces 20.
    header.size.set(static_cast<uint32_t>(isRequest ? reply.size() : payload.size()));

    size_t received = 0;
    DOV_TRY(link.transact(header, payload, reply, received));
    // Reached only after success, so a failed exchange leaves `*replySize` unchanged.
    StoreIfWanted(replySize, received);
    return DOV_ST_OK;
}

DOV_STATUS Usb_Command(UsbLink& link, Command cmd, uint8_t arg, uint8_t ext,
                       std::span<const uint8_t> payload, std::span<uint8_t> reply,
                       size_t* replySize) {
    // These two commands bring a reply. Any other goes out as a Command, and the size of a reply
    // buffer given with it is not announced.
    const bool isRequest = IsOneOf(cmd, {Command::ReadRegister, Command::ReadData});
    const HeaderType type = isRequest ? HeaderType::Request : HeaderType::Command;
    return Usb_Transact(link, {.type = type, .cmd = cmd, .arg = arg, .ext = ext}, payload, reply,
                        replySize);
}

DOV_STATUS Usb_Control(UsbLink& link, Control control) {
    return Usb_Command(link, Command::Control, Raw(control), 0);
}

DOV_STATUS Usb_Document(UsbLink& link, DocumentAction action, uint8_t documentId) {
    return Usb_Command(link, Command::Document, Raw(action), documentId);
}

DOV_STATUS Usb_SwitchMode(UsbLink& link, ReaderMode mode, uint8_t ext) {
    return Usb_Command(link, Command::SwitchMode, Raw(mode), ext);
}

DOV_STATUS Usb_WriteRegister(UsbLink& link, Register reg, uint8_t ext,
                             std::span<const uint8_t> bytes) {
    return Usb_Command(link, Command::WriteRegister, Raw(reg), ext, bytes);
}

DOV_STATUS Usb_ReadRegister(UsbLink& link, Register reg, uint8_t ext, std::span<uint8_t> bytes,
                            size_t* received) {
    return Usb_Command(link, Command::ReadRegister, Raw(reg), ext, {}, bytes, received);
}

DOV_STATUS Usb_SendData(UsbLink& link, Page page, uint8_t ext, std::span<const uint8_t> data) {
    return Usb_Command(link, Command::SendData, Raw(page), ext, data);
}

DOV_STATUS Usb_ReadData(UsbLink& link, Page page, uint8_t ext, std::span<uint8_t> buffer,
                        size_t* received) {
    return Usb_Command(link, Command::ReadData, Raw(page), ext, {}, buffer, received);
}

} // namespace dov::usb
