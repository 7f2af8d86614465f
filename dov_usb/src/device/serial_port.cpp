#include "device/serial_port.h"

#include "device/blocks.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace dov::usb {
namespace {

// What the reader takes for the port at once. The older reader's buffer holds two bytes less.
constexpr size_t kLongestSendV3 = 2048;
constexpr size_t kLongestSendV2 = 2046;
// The most that the older reader hands over in one reply.
constexpr size_t kLongestReceiveV2 = 4096;
// The room that a query's caller gives for the settings text.
constexpr size_t kSettingsTextSize = 32;

Register PortRegister(const DOV_DEVICE& device) {
    return device.isNewer() ? Register::SerialPortV3 : Register::SerialPortV2;
}

DOV_STATUS WriteSettings(DOV_DEVICE& device, const SerialPortBlock& block) {
    return Reg_WriteAndSettle(device, block, 0, PortRegister(device));
}

// Reads a settings text field by field, as "%lu,%c,%lu,%lu" would: a number may follow white
// space, the letter and the commas may not. A number too large for 32 bits is not read.
class SettingsReader {
public:
    explicit SettingsReader(std::string_view text) : rest_(text) {}

    bool number(uint32_t& value) {
        const size_t start = std::min(rest_.find_first_not_of(" \t\n\v\f\r"), rest_.size());
        rest_.remove_prefix(start);
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        rest_.remove_prefix(static_cast<size_t>(end - rest_.data()));
        return error == std::errc{};
    }

    bool letter(uint8_t& value) {
        if (rest_.empty())
            return false;
        value = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return true;
    }

    bool comma() {
        if (!rest_.starts_with(','))
            return false;
        rest_.remove_prefix(1);
        return true;
    }

private:
    std::string_view rest_;
};

// What the text does not supply is 0; without a text, everything is.
SerialPortBlock ParseSettings(const char* text, uint8_t enabled) {
    uint32_t baudRate = 0;
    uint8_t parity = 0;
    uint32_t dataBits = 0;
    uint32_t stopBits = 0;
    if (text) {
        SettingsReader in(text);
        static_cast<void>(in.number(baudRate) && in.comma() && in.letter(parity) && in.comma() &&
                          in.number(dataBits) && in.comma() && in.number(stopBits));
    }
    SerialPortBlock block = {.enabled = enabled,
                             .parity = parity,
                             .dataBits = static_cast<uint8_t>(dataBits),
                             .stopBits = static_cast<uint8_t>(stopBits)};
    block.baudRate.set(baudRate);
    return block;
}

PublicCode Open(DOV_DEVICE& device, uint8_t enabled, char* settings) {
    DOV_TRY(RequirePointers(2, settings));
    return WriteSettings(device, ParseSettings(settings, enabled));
}

PublicCode Query(DOV_DEVICE& device, char* settings) {
    DOV_TRY(RequirePointers(2, settings));
    SerialPortBlock block;
    DOV_TRY(Reg_Read(device, block, 0, PortRegister(device)));
    std::snprintf(settings, kSettingsTextSize, "%lu,%c,%d,%d",
                  static_cast<unsigned long>(block.baudRate.get()), block.parity, block.dataBits,
                  block.stopBits);
    return DOV_ERR_OK;
}

PublicCode SendData(DOV_DEVICE& device, const void* data, uint32_t length, size_t longest) {
    DOV_TRY(RequirePointers(1, data));
    // A text is measured only as far as it could be sent.
    const size_t size = length != 0 ? length : strnlen(static_cast<const char*>(data), longest + 1);
    if (size > longest)
        return BadArgument(2);
    return Usb_SendData(device.link, Page::SerialPort, 0,
                        {static_cast<const uint8_t*>(data), size});
}

PublicCode ReceiveData(DOV_DEVICE& device, std::span<uint8_t> buffer, uint32_t& count) {
    size_t received = 0;
    DOV_TRY(Usb_ReadData(device.link, Page::SerialPort, 0, buffer, &received));
    count = static_cast<uint32_t>(received);
    return received == 0 ? DOV_ERR_NOT_AVAILABLE : DOV_ERR_OK;
}

} // namespace

PublicCode Ser_SetRegister(DOV_DEVICE& device, const DOV_REG_SERIAL* serial) {
    DOV_TRY(RequirePointers(1, serial));
    SerialPortBlock block = {.enabled = serial->ena,
                             .parity = serial->par,
                             .dataBits = serial->dat,
                             .stopBits = serial->stop};
    block.baudRate.set(serial->bdrt);
    return WriteSettings(device, block);
}

PublicCode Ser_GetRegister(DOV_DEVICE& device, DOV_REG_SERIAL* serial) {
    DOV_TRY(RequirePointers(1, serial));
    *serial = {};
    SerialPortBlock block;
    DOV_TRY(Reg_Read(device, block, 0, PortRegister(device)));
    *serial = {block.enabled, block.baudRate.get(), block.parity, block.dataBits, block.stopBits};
    return DOV_ERR_OK;
}

PublicCode Ser_OpenV3(DOV_DEVICE& device, uint32_t mode, char* settings) {
    switch (mode) {
    case DOV_SERIAL_CLOSE: return WriteSettings(device, SerialPortBlock{});
    case DOV_SERIAL_OPEN: return Open(device, 1, settings);
    case DOV_SERIAL_QUERY: return Query(device, settings);
    default: return BadArgument(1);
    }
}

// The older reader is given the settings with a close too, and any mode above an open queries.
PublicCode Ser_OpenV2(DOV_DEVICE& device, uint32_t mode, char* settings) {
    switch (mode) {
    case DOV_SERIAL_CLOSE: return WriteSettings(device, ParseSettings(settings, 0));
    case DOV_SERIAL_OPEN: return Open(device, 1, settings);
    default: return Query(device, settings);
    }
}

PublicCode Ser_SendDataV3(DOV_DEVICE& device, const void* data, uint32_t length) {
    return SendData(device, data, length, kLongestSendV3);
}

PublicCode Ser_SendDataV2(DOV_DEVICE& device, const void* data, uint32_t length) {
    return SendData(device, data, length, kLongestSendV2);
}

PublicCode Ser_ReceiveDataV3(DOV_DEVICE& device, void* buffer, uint32_t size, uint32_t* count) {
    DOV_TRY(RequirePointers(1, buffer));
    DOV_TRY(RequirePointers(3, count));
    *count = 0;
    return ReceiveData(device, {static_cast<uint8_t*>(buffer), size}, *count);
}

// Clears what it may fill, so that the caller finds zeros where nothing came.
PublicCode Ser_ReceiveDataV2(DOV_DEVICE& device, void* buffer, uint32_t size, uint32_t* count) {
    DOV_TRY(RequirePointers(1, buffer));
    DOV_TRY(RequirePointers(3, count));
    // A size of 0 is that of the text that the buffer holds.
    const size_t room = size != 0 ? size : std::strlen(static_cast<const char*>(buffer));
    std::memset(buffer, 0, room);
    *count = 0;
    return ReceiveData(device, {static_cast<uint8_t*>(buffer), std::min(room, kLongestReceiveV2)},
                       *count);
}

} // namespace dov::usb
