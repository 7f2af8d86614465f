// What a log line says of the system: its error texts and the local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace dov::platform {

// The system's words for a Windows error code, such as the USB driver returns. Empty when it has
// none.
std::string SystemErrorText(uint32_t code);

// std::localtime, safe to call from many threads.
std::tm LocalTime(std::time_t time);

} // namespace dov::platform
