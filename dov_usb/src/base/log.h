#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace dov::usb {

// Opens dov_usb.log unless `level` is 0. Only attach and detach call these two.
void Log_Open(uint32_t level, const std::filesystem::path& file);
void Log_Close(bool otherThreadsKilled);

// What the LEVEL setting asks for.
bool Log_IsOpen();
bool Log_TracesCalls();
bool Log_TracesPackets();
bool Log_KeepsStrips();

// One write and one flush, so that threads do not mix their lines and a crash loses none.
// Does nothing without a log.
[[gnu::format(printf, 1, 2)]] void Log_Write(const char* format, ...);

void Log_Win32Error(const char* sourceFile, int line, uint32_t error);

// The time base of every "@ ms" in the log: milliseconds since attach.
int32_t Log_Milliseconds();

// The local time, as "Sun Jan  3 14:05:09 2027".
std::string Log_DateText();

} // namespace dov::usb
