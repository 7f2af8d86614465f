// An older reader that leaves its optical codeline to the host, which reads each strip itself.
#pragma once

#include "scanning_fixture.h"
#include "wire.h"

#include <functional>
#include <string>
#include <vector>

namespace dov::test {

inline constexpr uint8_t kE13b = 4;

class OlderHostReading : public ScanningTest {
protected:
    // A DOV7200 that reads no codeline itself, asked for the optical one alone.
    void OpenHostReader(int cheques, uint8_t fontCode = kE13b, uint8_t zoneStart = 0,
                        uint8_t zoneLength = 0) {
        OpenWith(cheques, {.model = "DOV7200", .hardware = {{20, 3}}});
        Bytes decode = reader.registerBytes(kDecodeRegister);
        decode[0] = 1;
        decode[4] = 0;
        decode[8] = fontCode;
        decode[9] = zoneStart;
        decode[10] = zoneLength;
        reader.setRegisterBytes(kDecodeRegister, decode);
    }

    DOV_RESULT Scan(uint32_t count = 0) {
        return DOV_AutoDocHandle(kHandle, count, DOV_SEL_FRONT, DOV_FMT_RAW, "c", 1, &handled);
    }

    std::vector<std::string> TextsSent() const {
        std::vector<std::string> texts;
        for (const sim::Exchange& exchange : reader.exchanges(kSendData, kStrip))
            texts.emplace_back(exchange.payload.begin(), exchange.payload.end());
        return texts;
    }

    void ChangeStripState(const std::function<void(Bytes&)>& change) const {
        reader.setTap([=](const sim::Exchange& exchange, Bytes& reply) {
            if (exchange.cmd == kReadRegister && exchange.arg == kStrip && reply.size() == 16 &&
                reply[2] == 2)
                change(reply);
        });
    }

    uint32_t handled = 0;
};

} // namespace dov::test
