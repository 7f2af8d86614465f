// Firmware files as a test writes them: S-records, plainly formatted, and the image that they
// describe, kept beside them.
#pragma once

#include "dov_sim.h"
#include "dov_sim_firmware.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace dov::test {

class FirmwareText {
public:
    // An S0 record: the format in a field of eight characters, then the model's name.
    FirmwareText& format(std::string_view tag, std::string_view model = "") {
        sim::Bytes data(tag.begin(), tag.end());
        if (!model.empty()) {
            data.resize(sim::firmware::kModelNameOffset / 2);
            data.insert(data.end(), model.begin(), model.end());
            data.push_back(0);
        }
        return record('0', 0, data);
    }

    // "SYS_FW_VER:" and two digits of each number.
    FirmwareText& version(int major, int minor) {
        char label[32];
        std::snprintf(label, sizeof label, "SYS_FW_VER:%02d%02d", major, minor);
        const std::string_view digits = label;
        return record('0', 0, sim::Bytes(digits.begin(), digits.end()));
    }

    // Data records of `type` ('1' to '3') with up to 32 bytes each.
    FirmwareText& data(uint32_t address, const sim::Bytes& bytes, char type = '2') {
        for (size_t at = 0; at < bytes.size(); at += 32) {
            const size_t length = std::min<size_t>(32, bytes.size() - at);
            const auto first = bytes.begin() + static_cast<ptrdiff_t>(at);
            const uint32_t where = address + static_cast<uint32_t>(at);
            record(type, where, sim::Bytes(first, first + static_cast<ptrdiff_t>(length)));
            for (size_t i = 0; i < length; ++i)
                image[where + i] = bytes[at + i];
        }
        return *this;
    }

    FirmwareText& record(char type, uint32_t address, const sim::Bytes& data, int spoil = 0) {
        const size_t addressSize = type == '3' ? 4 : type == '2' ? 3 : 2;
        sim::Bytes bytes = {static_cast<uint8_t>(addressSize + data.size() + 1)};
        for (size_t i = addressSize; i-- > 0;)
            bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
        bytes.insert(bytes.end(), data.begin(), data.end());
        unsigned sum = 0;
        for (const uint8_t byte : bytes)
            sum += byte;
        bytes.push_back(static_cast<uint8_t>(~sum + spoil));
        text += 'S';
        text += type;
        for (const uint8_t byte : bytes) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", byte);
            text += digits;
        }
        text += "\r\n";
        return *this;
    }

    FirmwareText& line(std::string_view whole) {
        text.append(whole).append("\r\n");
        return *this;
    }

    std::string text;
    std::map<uint32_t, uint8_t> image; // what the data records write, by address
};

// Bytes that differ from each other and from 0xFF.
inline sim::Bytes Pattern(size_t size, uint8_t seed) {
    sim::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed) % 200);
    return bytes;
}

} // namespace dov::test
