#include "support/process.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace dov::test::process {
namespace {

int EntriesOf(const char* folder) {
    std::error_code error;
    const std::filesystem::directory_iterator entries(folder, error);
    return error ? -1 : static_cast<int>(std::distance(entries, {}));
}

long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string name; status >> name;) {
        long kib = 0;
        if (name == field + ":" && status >> kib)
            return kib;
    }
    return -1;
}

// The kernel marks a thread as exiting before a join on it can return, and lists it in the task
// folder until it has finished; from the mark on, it runs no more code of this process. A thread
// whose entry is gone by the time it is read has ended too.
bool Exiting(const std::filesystem::path& task) {
    constexpr unsigned long kExitingFlag = 0x4;
    // A thread that ends as its file is read makes the read fail, which leaves the text empty. The
    // file holds no NUL, so the read takes it whole, a name with a line break in it too.
    std::ifstream file(task / "stat");
    std::string stat;
    std::getline(file, stat, '\0');
    // The thread's name comes in parentheses and may hold any of them; the fields follow the last.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return true;
    std::istringstream fields(stat.substr(nameEnd + 1));
    char state = 0;
    std::string parent, group, session, terminal, terminalGroup;
    unsigned long flags = 0;
    if (!(fields >> state >> parent >> group >> session >> terminal >> terminalGroup >> flags))
        return true;
    return (flags & kExitingFlag) != 0 || state == 'Z' || state == 'X';
}

} // namespace

int Threads() {
    std::error_code error;
    int running = 0;
    // A listing that fails part way gives -1 rather than throwing out of the check.
    for (std::filesystem::directory_iterator task("/proc/self/task", error), end;
         !error && task != end; task.increment(error))
        running += Exiting(task->path()) ? 0 : 1;
    return error ? -1 : running;
}

int OpenFiles() {
    // Listing the folder takes one descriptor itself.
    return EntriesOf("/proc/self/fd") - 1;
}

long ResidentKiB() {
    return StatusKiB("VmRSS");
}

long PeakResidentKiB() {
    return StatusKiB("VmHWM");
}

void ForgetPeakResident() {
    // Writing 5 to clear_refs resets the high-water mark to the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

} // namespace dov::test::process
