// exports_called: finds every export that the .def files list, by its name and by its ordinal, in
// the libraries beside this program, and calls each once as the public headers declare it, with
// arguments of zeros. It fails when a name is missing or declared nowhere, when an ordinal leads to
// another function, or when a call leaves the stack pointer elsewhere than it found it.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "stack_check.h"

namespace dov::check {

extern const Declared kDovUsb[];
extern const Declared kDovGlib[];
extern const Declared kQodov[];
extern const Declared kDovDs[];

namespace {

struct Listed {
    const char* file;
    const char* name;
    unsigned ordinal;
};

constexpr Listed kListed[] = {
#include "listed_exports.inc"
};

struct Library {
    const char* file;
    const Declared* declared;
};

constexpr Library kLibraries[] = {{"dov_usb.dll", kDovUsb},
                                  {"dov_glib.dll", kDovGlib},
                                  {"qodov.dll", kQodov},
                                  {"dov_ds.ds", kDovDs}};

// Opening the reader would give every later call a reader to act on; so it comes last, and is
// closed again.
constexpr std::string_view kCalledLast[] = {"DOV_Open_Device", "DOV_Close_Device"};

const Declared* Find(const Declared* declared, std::string_view name) {
    for (; declared->name != nullptr; ++declared)
        if (name == declared->name)
            return declared;
    return nullptr;
}

bool IsListed(const char* file, std::string_view name) {
    for (const Listed& listed : kListed)
        if (std::strcmp(listed.file, file) == 0 && name == listed.name)
            return true;
    return false;
}

class Checker {
public:
    bool Check(const Library& library) {
        const HMODULE module = LoadLibraryA(library.file);
        if (module == nullptr)
            return Fail(library.file, "", "cannot be loaded");
        const int failedBefore = failures_;
        int called = 0;
        for (const Listed& listed : kListed) {
            if (std::strcmp(listed.file, library.file) != 0)
                continue;
            const Declared* declared = Find(library.declared, listed.name);
            if (declared == nullptr) {
                Fail(library.file, listed.name, "is declared in no public header");
                continue;
            }
            void* address = Resolve(module, listed);
            if (address == nullptr)
                continue;
            bool deferred = false;
            for (std::string_view last : kCalledLast)
                deferred = deferred || last == listed.name;
            if (!deferred)
                called += Call(library.file, *declared, address);
        }
        for (std::string_view last : kCalledLast) {
            const Declared* declared = Find(library.declared, last);
            if (declared != nullptr && IsListed(library.file, last))
                called += Call(library.file, *declared,
                               reinterpret_cast<void*>(GetProcAddress(module, declared->name)));
        }
        for (const Declared* declared = library.declared; declared->name != nullptr; ++declared)
            if (!IsListed(library.file, declared->name))
                Fail(library.file, declared->name,
                     "is declared, but the .def file lists no such export");
        if (failures_ == failedBefore)
            std::printf(
                "%s: %d exports found by name and by ordinal, each called; the stack kept\n",
                library.file, called);
        return failures_ == failedBefore;
    }

    [[nodiscard]] int failures() const { return failures_; }

private:
    void* Resolve(HMODULE module, const Listed& listed) {
        const auto byName = reinterpret_cast<void*>(GetProcAddress(module, listed.name));
        const auto byOrdinal = reinterpret_cast<void*>(
            GetProcAddress(module, MAKEINTRESOURCEA(static_cast<WORD>(listed.ordinal))));
        if (byName == nullptr)
            Fail(listed.file, listed.name, "is not exported by that name");
        else if (byOrdinal != byName)
            Fail(listed.file, listed.name, "has another function at its ordinal");
        return byName == byOrdinal ? byName : nullptr;
    }

    int Call(const char* file, const Declared& declared, void* address) {
        if (!declared.call(address))
            Fail(file, declared.name,
                 "moved the stack pointer: it clears another size or convention");
        return 1;
    }

    bool Fail(const char* file, const char* name, const char* what) {
        std::printf("%s: %s %s\n", file, name, what);
        ++failures_;
        return false;
    }

    int failures_ = 0;
};

} // namespace
} // namespace dov::check

int main() {
    dov::check::Checker checker;
    for (const dov::check::Library& library : dov::check::kLibraries)
        checker.Check(library);
    return checker.failures() == 0 ? 0 : 1;
}
