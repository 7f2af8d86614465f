#pragma once

#include <cstdint>

namespace dov::ds {

// The parts of the source, as the log names them.
enum class Module : uint8_t {
    Capability,
    CapSingleScalar,
    ControlUI,
    DevCaps,
    DataSource,
    Scanner,
    ScanMachine,
    ScanMachineDov,
    ImgQueue,
    DovUI,
};

// Where a failure was found. Pass a Module; the line is the caller's.
struct Site {
    constexpr Site(Module inModule, int atLine = __builtin_LINE())
        : module(inModule), line(atLine) {}

    Module module;
    int line;
};

} // namespace dov::ds
