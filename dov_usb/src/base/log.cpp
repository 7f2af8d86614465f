/*
 * Keeps one log file for the process, between Log_Open and Log_Close, and a level that decides
 * what goes into it. The level and the open flag are atomic, so a caller can ask about them
 * without the mutex, while writing to the file needs it. The state is made on first use and its
 * start time is the zero of Log_Milliseconds, which is why Log_Open touches it even at level 0.
 */
#include "base/log.h"

#include "base/poll.h"
#include "base/sync.h"
#include "base/text.h"
#include "platform/paths.h"
#include "platform/system.h"

#include <atomic>

namespace dov::usb {
namespace {

namespace fs = std::filesystem;

// The level is read in two ways, as bits for the traces and as a whole number for the strips.
// Level 129 traces calls and keeps strips; 128 keeps strips and traces neither calls nor packets.
constexpr uint32_t kTraceCalls = 0x01;
constexpr uint32_t kTracePackets = 0x02;
constexpr uint32_t kStripsFromLevel = 128;
// In bytes, 104857600. It is compared only when the log is opened, so a single run can write past
// it.
constexpr uintmax_t kLargestLog = 100 * 1024 * 1024;
constexpr const char* kRule = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";

struct LogState {
    const Clock::time_point start = Clock::now();
    std::atomic<uint32_t> level = 0;
    std::atomic<bool> open = false;
    std::mutex mutex;
    platform::File file;
};

LogState& State() {
    static Immortal<LogState> state;
    return *state;
}

// Copied and emptied, not renamed: another process may have the log open.
void RotateIfLarge(const fs::path& file) {
    // Takes the failures of the file system calls below, so they do not throw. A log that does not
    // exist yet ends up here as an error and needs no rotation.
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error || size <= kLargestLog)
        return;
    const fs::path old = fs::path(file) += ".old";
    // copy_file without options refuses to overwrite, so the previous copy has to go first.
    fs::remove(old, error);
    fs::copy_file(file, old, error);
    platform::OpenFile(file, "w");
}

// The caller holds the mutex. The file is tested again here because Log_Close may have run between
// a caller's look at the open flag and its lock.
void WriteLocked(LogState& log, const std::string& text) {
    if (!log.file)
        return;
    std::fwrite(text.data(), 1, text.size(), log.file.get());
    std::fflush(log.file.get());
}

std::string Banner(const char* title) {
    return Format("%s%s\n%s@@@ %s\n", kRule, title, kRule, Log_DateText().c_str());
}

} // namespace

void Log_Open(uint32_t level, const fs::path& file) {
    LogState& log = State();
    log.level = level;
    if (level == 0)
        return;
    RotateIfLarge(file);
    const std::lock_guard lock(log.mutex);
    log.file = platform::OpenFile(file, "a");
    // Stays false when the file could not be opened, and Log_Write then returns at once.
    log.open = log.file != nullptr;
    WriteLocked(log, Banner("@@@@@@@@@@ LOG STARTED @@@@@@@@@@"));
}

void Log_Close(bool otherThreadsKilled) {
    LogState& log = State();
    // Lets only the first call through, and turns new writers away before this one waits for the
    // mutex.
    if (!log.open.exchange(false))
        return;
    // A killed thread may have held the mutex and will not give it back, so waiting could hang for
    // good. In that case the lock is only tried, and without it the file is left as it is.
    std::unique_lock lock(log.mutex, std::defer_lock);
    if (!otherThreadsKilled)
        lock.lock();
    else if (!lock.try_lock())
        return;
    WriteLocked(log, Banner("@@@@@@@@@@@ LOG ENDED @@@@@@@@@@@") + "\n");
    log.file.reset();
}

bool Log_IsOpen() {
    return State().open;
}

bool Log_TracesCalls() {
    return Log_IsOpen() && (State().level & kTraceCalls) != 0;
}

bool Log_TracesPackets() {
    return Log_IsOpen() && (State().level & kTracePackets) != 0;
}

// Looks at the level alone, so it can be true when the log file could not be opened.
bool Log_KeepsStrips() {
    return State().level >= kStripsFromLevel;
}

void Log_Write(const char* format, ...) {
    if (!Log_IsOpen())
        return;
    va_list arguments;
    va_start(arguments, format);
    // Formatted before the lock is taken, so other threads wait only for the write and the flush.
    const std::string text = FormatList(format, arguments);
    va_end(arguments);

    LogState& log = State();
    const std::lock_guard lock(log.mutex);
    WriteLocked(log, text);
}

void Log_Win32Error(const char* sourceFile, int line, uint32_t error) {
    if (!Log_IsOpen())
        return;
    const std::string message = error != 0 ? platform::SystemErrorText(error) : "";
    Log_Write("*** Error @ line %d of file %s (%#x: %s) ***\n", line, sourceFile, error,
              message.c_str());
}

int32_t Log_Milliseconds() {
    const auto elapsed = std::chrono::duration_cast<Milliseconds>(Clock::now() - State().start);
    return static_cast<int32_t>(elapsed.count());
}

// asctime's form, without its shared buffer and whatever the program's locale.
std::string Log_DateText() {
    const std::tm now = platform::LocalTime(std::time(nullptr));
    const std::string_view days = "SunMonTueWedThuFriSat";
    const std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // Each name takes three letters of the packed strings: tm_mon 2 starts at offset 6, which is
    // "Mar".
    return Format("%.3s %.3s %2d %02d:%02d:%02d %d", days.data() + 3 * now.tm_wday,
                  months.data() + 3 * now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec,
                  now.tm_year + 1900);
}

} // namespace dov::usb
