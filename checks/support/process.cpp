#include "support/process.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

} // namespace

int Threads() {
    return EntriesOf("/proc/self/task");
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
