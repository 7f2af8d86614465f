// A program that loads a library, opens the reader, closes it and unloads the library all day must
// not lose memory, threads or descriptors on the way. 200 cycles of each library, held against what
// the process held before them. The first cycles fill what is bounded and made once (the simulated
// reader's records, the C library's tables of exit handlers and of thread-local storage), so 100
// come first and are not counted.
//
// The libraries are loaded at run time, never linked, so that each cycle really unloads them.
#include "dov_glib.h"
#include "dov_sim.h"
#include "dov_usb.h"
#include "platform/module.h"
#include "qodov.h"
#include "support/files.h"
#include "support/goals.h"
#include "support/process.h"

#include "application/twain_application.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using dov::platform::Module;

constexpr int kCycles = 200;

// AddressSanitizer has its own allocator and keeps freed blocks in quarantine, so there the heap
// and resident figures say nothing; LeakSanitizer judges the heap instead, at exit.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
constexpr int kSettling = 100;

void Require(bool done, const std::string& step) {
    if (!done)
        throw std::runtime_error("cannot " + step);
}

Module Load(const char* name) {
    Module module = Module::Load(dov::platform::LibraryFileName(name));
    Require(static_cast<bool>(module), std::string("load ") + name);
    return module;
}

template <typename Pointer>
Pointer Find(const Module& module, const char* name) {
    const auto pointer = module.Symbol<Pointer>(name);
    Require(pointer != nullptr, std::string("find ") + name);
    return pointer;
}

void DeviceLibraryCycle() {
    const Module library = Load("dov_usb");
    DOV_HANDLE reader = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    Require(Find<decltype(&DOV_Open_Device)>(library, "DOV_Open_Device")(
                nullptr, &reader, model, identity, "*", nullptr, &version) == DOV_ERR_OK,
            "open the reader");
    Require(Find<decltype(&DOV_Close_Device)>(library, "DOV_Close_Device")(reader) == DOV_ERR_OK,
            "close the reader");
}

void ScanningApiCycle() {
    const Module library = Load("qodov");
    QODOV_HINST machine = nullptr;
    Require(Find<decltype(&QoDov_Init)>(library, "QoDov_Init")(nullptr) == QD_ERR__OK,
            "start the Scanning API");
    Require(Find<decltype(&QoDov_Open)>(library, "QoDov_Open")(&machine, QD_MI__USB, nullptr) ==
                QD_ERR__OK,
            "open the reader");
    Require(Find<decltype(&QoDov_Close)>(library, "QoDov_Close")(machine) == QD_ERR__OK,
            "close the reader");
    Require(Find<decltype(&QoDov_Deinit)>(library, "QoDov_Deinit")() == QD_ERR__OK,
            "end the Scanning API");
}

// The image library has no reader to open: an image is loaded, saved as JPEG and let go.
void ImageLibraryCycle() {
    const Module library = Load("dov_glib");
    const GRLIB_HANDLE image =
        Find<decltype(&GRLIB_CreateBitMapInfo)>(library, "GRLIB_CreateBitMapInfo")();
    Require(image > 0, "create an image");
    Require(Find<decltype(&GRLIB_LoadBitMap)>(library, "GRLIB_LoadBitMap")(image, "page.bmp") == 0,
            "load page.bmp");
    Require(Find<decltype(&GRLIB_SaveBitMap)>(library, "GRLIB_SaveBitMap")(image, GRLIB_FILE_JPEG,
                                                                           "page.jpg") == 0,
            "save page.jpg");
    Require(Find<decltype(&GRLIB_DestroyBitMapInfo)>(library, "GRLIB_DestroyBitMapInfo")(image) ==
                0,
            "destroy the image");
}

// The source manager loads the source, which loads the device library; all three go at the end.
void TwainCycle() {
    dov::test::TwainApplication app;
    dov::test::Require(app.Open());
    dov::test::Require(app.Close());
}

struct Holdings {
    long residentKiB = dov::test::process::ResidentKiB();
    size_t heap = dov::test::process::HeapInUse();
    int threads = dov::test::process::Threads();
    int files = dov::test::process::OpenFiles();
};

void Measure(dov::test::Goals& goals, const std::string& what, const std::function<void()>& cycle,
             std::initializer_list<std::string> libraries) {
    const dov::sim::Reader reader = dov::sim::AttachOnly({});
    for (int round = 0; round < kSettling; ++round)
        cycle();
    // The simulated reader's record of the exchanges grows up to its limit, so it is emptied.
    reader.forgetExchanges();
    const Holdings before;
    for (int round = 0; round < kCycles; ++round)
        cycle();
    reader.forgetExchanges();
    const Holdings after;

    int stillLoaded = 0;
    for (const std::string& library : libraries)
        stillLoaded += Module::FindLoaded(library) ? 1 : 0;
    const std::string prefix = what + ", 200 cycles: ";
    if (!kUnderAddressSanitizer) {
        // A leak of anything at each cycle is at least malloc's smallest block, 32 bytes.
        goals.AtMost(prefix + "heap bytes kept a cycle",
                     (static_cast<double>(after.heap) - static_cast<double>(before.heap)) / kCycles,
                     32);
        goals.AtMost(prefix + "resident KiB gained a cycle",
                     static_cast<double>(after.residentKiB - before.residentKiB) / kCycles, 4);
    }
    goals.AtMost(prefix + "threads gained", after.threads - before.threads, 0);
    goals.AtMost(prefix + "descriptors gained", after.files - before.files, 0);
    goals.AtMost(prefix + "libraries left loaded", stillLoaded, 0);
    goals.AtMost(prefix + "reader handles left open", reader.openHandles(), 0);
    goals.AtMost(prefix + "breaches of the protocol",
                 static_cast<double>(dov::sim::Breaches().size()), 0);
}

} // namespace

int main() {
    const dov::test::ScratchFolder scratch;
    dov::sim::WriteBmp("page.bmp", dov::sim::SamplePage(1, dov::sim::Side::Front));
    dov::test::Goals goals;
    try {
        using dov::platform::LibraryFileName;
        Measure(goals, "dov_usb", DeviceLibraryCycle, {LibraryFileName("dov_usb")});
        Measure(goals, "qodov", ScanningApiCycle,
                {LibraryFileName("qodov"), LibraryFileName("dov_usb")});
        Measure(goals, "dov_glib", ImageLibraryCycle, {LibraryFileName("dov_glib")});
        Measure(goals, "dov_ds", TwainCycle,
                {"dov_ds.ds", LibraryFileName("twaindsm"), LibraryFileName("dov_usb")});
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    return goals.exitCode();
}
