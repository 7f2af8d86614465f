// The serial port on the reader, with a loop-back plug in it: what the port sends comes straight
// back to it, as a real port would hand it over with its settings.
#pragma once

#include "machine/settings.h"

#include <deque>

namespace dov::sim {

// The port as its register sets it up.
struct LineSettings {
    bool open = false;
    uint32_t baudRate = 0;
    uint8_t parity = 0; // the letter
    int dataBits = 0;
    int stopBits = 0;

    static LineSettings From(const Bytes& block);
    // Open, with settings that its UART can take.
    bool carries() const;
};

class SerialPort {
public:
    explicit SerialPort(const Settings& settings) : settings_(settings) {}

    // Onto the line; the plug brings it back.
    void Transmit(const Bytes& data);
    // From the line.
    void Arrive(const Bytes& data);
    // Up to `most` of the bytes received, which the port then forgets.
    Bytes Take(size_t most);
    // The port is set up anew, and forgets what it received.
    void Reset() { received_.clear(); }

    const Bytes& line() const { return line_; }

private:
    static constexpr size_t kReceiveBuffer = 4096; // a byte that finds it full is lost
    static constexpr size_t kRecordedLine = 65536;

    LineSettings lineSettings() const;

    const Settings& settings_;
    Bytes line_;
    std::deque<uint8_t> received_;
};

} // namespace dov::sim
