#include "support/process.h"

#include <windows.h>
#include <winternl.h>

#include <malloc.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <cwchar>

namespace dov::test::process {
namespace {

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// Handle values are multiples of 4, given out from the lowest free one.
constexpr ULONG_PTR kHandleStep = 4;
constexpr ULONG_PTR kHandlesLooked = 1 << 16;

bool IsFile(HANDLE handle) {
    alignas(8) unsigned char buffer[512];
    ULONG length = 0;
    if (NtQueryObject(handle, ObjectTypeInformation, buffer, sizeof buffer, &length) != 0)
        return false;
    const UNICODE_STRING& type =
        reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(buffer)->TypeName;
    return type.Length == 8 && std::wmemcmp(type.Buffer, L"File", 4) == 0;
}

} // namespace

int Threads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int threads = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL found = Thread32First(snapshot, &entry); found;
         found = Thread32Next(snapshot, &entry))
        threads += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return threads;
}

// The handles of kind File. Each possible value is tried, since Wine keeps no count of them; other
// kinds are left out, as the system keeps registry keys and the like open once it has used them.
int OpenFiles() {
    int files = 0;
    for (ULONG_PTR value = kHandleStep; value < kHandlesLooked; value += kHandleStep) {
        DWORD flags = 0;
        const auto handle = reinterpret_cast<HANDLE>(value);
        files += GetHandleInformation(handle, &flags) && IsFile(handle) ? 1 : 0;
    }
    return files;
}

long ResidentKiB() {
    return static_cast<long>(Memory().WorkingSetSize / 1024);
}

long PeakResidentKiB() {
    return static_cast<long>(Memory().PeakWorkingSetSize / 1024);
}

// Windows cannot lower its high-water mark: the peak counts from the start of the process.
void ForgetPeakResident() {}

// The bytes of the blocks in use on the C runtime's heap, which every library of the process
// allocates from. Under Wine the walk passes over blocks of half a megabyte and more, which lie
// apart from the heap; the Linux build's count sees those.
size_t HeapInUse() {
    size_t used = 0;
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK)
        used += entry._useflag == _USEDENTRY ? entry._size : 0;
    return used;
}

} // namespace dov::test::process
