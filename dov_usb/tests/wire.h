// Ways of saying what crossed the wire.
#pragma once

#include "reader_fixture.h"

#include <cstdio>
#include <map>

namespace dov::test {

// Commands, as the reader numbers them.
inline constexpr uint8_t kControl = 0x80;
inline constexpr uint8_t kWriteRegister = 0x91;
inline constexpr uint8_t kReadRegister = 0x92;
inline constexpr uint8_t kSendData = 0x93;
inline constexpr uint8_t kReadData = 0x94;

// Registers that several tests look at.
inline constexpr uint8_t kStrip = 0x30;
inline constexpr uint8_t kDecodeRegister = 0x81;

// `size` zeros, but for the bytes given by offset.
inline Bytes Block(size_t size, const std::map<size_t, uint8_t>& bytes = {}) {
    Bytes block(size);
    for (const auto& [offset, value] : bytes)
        block.at(offset) = value;
    return block;
}

// The exchanges since the last call, each as "cmd arg ext size", the first three in hexadecimal.
inline std::vector<std::string> TakeHeaders(const sim::Reader& reader) {
    std::vector<std::string> headers;
    for (const sim::Exchange& exchange : reader.exchanges()) {
        char text[32];
        std::snprintf(text, sizeof text, "%02x %02x %02x %u", exchange.cmd, exchange.arg,
                      exchange.ext, exchange.size);
        headers.emplace_back(text);
    }
    reader.forgetExchanges();
    return headers;
}

inline Bytes LastWritten(const sim::Reader& reader, uint8_t reg) {
    const auto writes = reader.exchanges(kWriteRegister, reg);
    return writes.empty() ? Bytes{} : writes.back().payload;
}

// From now on the reader answers this read (0x92 or 0x94) with these bytes.
inline void Answer(const sim::Reader& reader, uint8_t cmd, uint8_t arg, const Bytes& bytes) {
    reader.setTap([=](const sim::Exchange& exchange, Bytes& reply) {
        if (exchange.cmd == cmd && exchange.arg == arg)
            reply = bytes;
    });
}

inline Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace dov::test
