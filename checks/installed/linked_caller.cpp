// linked_caller: an application that links the libraries' import libraries, as installed ones do:
// by decorated name (Name@N) or, built with DOV_BY_ORDINAL, by ordinal. It calls a few functions of
// each library, with arguments that the callee must find in their places, and checks in its own
// import table that each library is bound the way it was linked.
#include <dov_glib.h>
#include <dov_usb.h>
#include <qodov.h>
#include <twain.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string_view>

// Declared here as an import, so that the linker binds it through the source's import library and
// it appears in the import table like the other libraries' functions.
extern "C" __declspec(dllimport) TW_UINT16 TW_CALL
    DS_Entry(TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

namespace {

// Counts failed checks and wrongly bound functions alike; main turns it into the exit code.
int failures = 0;

// Goes on after a failure, so that one run reports them all.
void Expect(bool holds, const char* what) {
    if (!holds) {
        std::printf("failed: %s\n", what);
        ++failures;
    }
}

void CallDeviceLibrary() {
    uint32_t version = 0;
    uint32_t second = 1;
    // A null in each place in turn must give that place's own code, 100 or 101, which shows that
    // neither argument was shifted or swapped.
    Expect(DOV_GetVersion(nullptr, &second) == 100, "DOV_GetVersion finds its first argument");
    Expect(DOV_GetVersion(&version, nullptr) == 101, "DOV_GetVersion finds its second argument");
    // The major version is in the high half. The second value began as 1, so finding 0 proves that
    // the library wrote it.
    Expect(DOV_GetVersion(&version, &second) == 0 && version >> 16 >= 5 && second == 0,
           "DOV_GetVersion gives the version");
    DOV_DETECT_INFO detected{.version = 1};
    Expect(DOV_DetectDevice(0, &detected) == 0 && detected.m[0] != '\0',
           "DOV_DetectDevice finds the reader");
}

void CallImageLibrary() {
    uint32_t high = 0;
    uint32_t low = 0;
    // Each number packs two parts, 16 bits apiece: 3 and 8 in the high one, 3 and 0 in the low
    // one.
    Expect(GRLIB_GetVersion(&high, &low) == 0 && high == (3U << 16 | 8) && low == 3U << 16,
           "GRLIB_GetVersion gives 3.8.3.0");
}

void CallScanningApi() {
    Expect(std::string_view(QoDov_GetErrorDesc(QD_ERR__BAD_VALUE__UNEXPECTED_NULL_POINTER)) ==
               "Bad value: unexpected null pointer",
           "QoDov_GetErrorDesc gives the text of its code");
    // The null comes after a whole QODOV_INFO, so the callee finds it only if both sides agree on
    // the size of what precedes it.
    Expect(QoDov_GetInfo(0, QODOV_INFO{}, nullptr) == QD_ERR__BAD_VALUE__UNEXPECTED_NULL_POINTER,
           "QoDov_GetInfo finds its third argument");
}

void CallDataSource() {
    TW_IDENTITY origin{};
    TW_IDENTITY source{};
    Expect(DS_Entry(&origin, DG_CONTROL, DAT_IDENTITY, MSG_GET, &source) == TWRC_SUCCESS &&
               std::string_view(source.ProductName) == "QO DOV scanner",
           "DS_Entry gives the identity of the source");
}

// Each library that this program imports from, with how each of its functions is bound.
void CheckImportTable() {
    // The module handle of the program is its load address, and the offsets in its headers count
    // from there.
    const auto base = reinterpret_cast<const unsigned char*>(GetModuleHandleA(nullptr));
    const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const char* const ours[] = {"dov_usb.dll", "dov_glib.dll", "qodov.dll", "dov_ds.ds"};
    int found = 0;
    for (auto entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        // Windows ignores case in library names, hence the comparison without case.
        const char* library = reinterpret_cast<const char*>(base + entry->Name);
        bool isOurs = false;
        for (const char* name : ours)
            isOurs = isOurs || _stricmp(library, name) == 0;
        if (!isOurs)
            continue;
        ++found;
        // The loader overwrites the FirstThunk table with addresses; this one still holds the name
        // or ordinal that the linker wrote. A zero entry ends it.
        for (auto thunk =
                 reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
             thunk->u1.AddressOfData != 0; ++thunk) {
            // The top bit of an entry marks an ordinal, which is then in the low 16 bits.
            const bool byOrdinal = IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal);
#ifdef DOV_BY_ORDINAL
            if (!byOrdinal)
                std::printf("%s: a function is bound by name\n", library);
            // Every function counts, so a library bound partly the wrong way fails too.
            failures += byOrdinal ? 0 : 1;
#else
            if (byOrdinal)
                std::printf("%s: ordinal %u is bound by ordinal\n", library,
                            static_cast<unsigned>(IMAGE_ORDINAL(thunk->u1.Ordinal)));
            failures += byOrdinal ? 1 : 0;
#endif
        }
    }
    // The linker imports a library only when something in it is used; without the calls above, the
    // count would fall short of four.
    Expect(found == 4, "the program imports from each of the four libraries");
}

} // namespace

// The calls come first, but a failure in them does not keep the import table from being checked.
int main() {
    CallDeviceLibrary();
    CallImageLibrary();
    CallScanningApi();
    CallDataSource();
    CheckImportTable();
    if (failures == 0)
        std::printf("each library linked and called\n");
    return failures == 0 ? 0 : 1;
}
