/*
 * Builds log lines and appends them to one file. The Write methods hand Write a lambda, so no name
 * is looked up and no text formatted until OpenFile has given file_ a file; Append then puts the
 * finished line out under the mutex. TWAIN's numbers become names through twain_names.h and
 * kStates, and a Site becomes a source file name and a line number.
 */
#include "base/log.h"

#include <chrono>

#include "base/named.h"
#include "base/text.h"
#include "base/twain_names.h"
#include "platform/system.h"

namespace dov::ds {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// 10 * 1,048,576 = 10,485,760 bytes. A log of exactly this size is still appended to.
constexpr uintmax_t kLargestLog = 10 << 20;

constexpr Named kStates[] = {
    {"LOADED_3", 3}, {"OPEN_4", 4}, {"ENABLED_5", 5}, {"XFERREADY_6", 6}, {"XFERRING_7", 7}};

// In the order of Module.
constexpr const char* kModules[] = {
    "Capability", "CapSingleScalar", "ControlUI",      "DevCaps",  "DataSource",
    "Scanner",    "ScanMachine",     "ScanMachineDov", "ImgQueue", "DovUI"};

CLog theLog;

// The error-code overloads do not throw, so a log that does not exist yet just ends the function
// here.
void MoveAsideIfOvergrown(const fs::path& file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error || size <= kLargestLog || !file.has_extension())
        return;
    fs::path old = file;
    // For dov_ds.log: the extension is stripped, then "_old" and ".log" are added, which gives
    // dov_ds_old.log.
    old.replace_extension().concat("_old").concat(file.extension().native());
    // One old log is kept; the previous one makes room for the rename. A failure of either step is
    // ignored.
    fs::remove(old, error);
    fs::rename(file, old, error);
}

std::string TimeOfDay() {
    const Clock::time_point now = Clock::now();
    const std::tm time = platform::LocalTime(Clock::to_time_t(now));
    // Whole milliseconds since the epoch, of which the last three digits stay: 1700000000123 gives
    // 123.
    const auto milliseconds = now.time_since_epoch() / std::chrono::milliseconds(1) % 1000;
    return Format("%02d:%02d:%02d.%03d ", time.tm_hour, time.tm_min, time.tm_sec,
                  static_cast<int>(milliseconds));
}

} // namespace

CLog& Log() {
    return theLog;
}

// kModules is indexed by the Module's number, so a new Module needs its entry at the same place
// there. The label is padded to six characters: "TWCC" is written as "TWCC  :".
std::string FailureLine(const char* label, const std::string& what, Site site) {
    return Format("*** %-6s: %-32s @ line %6d in .\\%s.cpp ***\r\n", label, what.c_str(), site.line,
                  kModules[static_cast<int>(site.module)]);
}

void CLog::OpenFile(const fs::path& file, bool overwrite) {
    MoveAsideIfOvergrown(file);
    // Binary mode, because the lines carry their own \r\n, which text mode on Windows would turn
    // into \r\r\n.
    file_ = platform::OpenFile(file, overwrite ? "wb" : "ab");
    Write([] {
        const std::tm now = platform::LocalTime(Clock::to_time_t(Clock::now()));
        return Format("\r\n--- LOG STARTED ON %04d-%02d-%02d @ %02d:%02d:%02d ---\r\n\r\n",
                      now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min,
                      now.tm_sec);
    });
}

// Relies on Write having checked file_. The lock covers the flush too, so lines of two threads do
// not mix.
void CLog::Append(const std::string& text) {
    const std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fflush(file_.get());
}

void CLog::WriteTriplet(const TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) {
    Write([&] {
        const std::string family = origin != nullptr ? FieldText(origin->ProductFamily) : "?";
        return Format("%s ORIG: %-16s DG: %-10s DAT: %-20s MSG: %-16s\r\n", TimeOfDay().c_str(),
                      family.c_str(), DataGroupName(dg).c_str(), DataTypeName(dat).c_str(),
                      MessageName(msg).c_str());
    });
}

void CLog::WriteReturn(TW_UINT16 returnCode, int state) {
    Write([&] {
        const std::string_view name = NameOf(kStates, state);
        // %s needs a terminated string, which a string_view does not promise, hence the copy.
        // State 4 gives OPEN_4, state 2 gives "?".
        return Format("TWRC: %-16s STAT: %-16s\r\n\r\n", ReturnCodeName(returnCode).c_str(),
                      name.empty() ? "?" : std::string(name).c_str());
    });
}

void CLog::WriteConditionCode(TW_UINT16 conditionCode, Site site) {
    Write([&] { return FailureLine("TWCC", ConditionCodeName(conditionCode), site); });
}

void CLog::WriteCap(const TW_CAPABILITY* record) {
    if (record == nullptr)
        return;
    Write([&] {
        return Format("CAP: %-16s CONT: %-16s\r\n", CapabilityName(record->Cap).c_str(),
                      ContainerName(record->ConType).c_str());
    });
}

} // namespace dov::ds
