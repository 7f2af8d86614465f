// For tests that go in at the device library's public door, with a simulated reader behind it.
#pragma once

#include "dov_sim.h"
#include "dov_usb.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "support/files.h"

#include <gmock/gmock.h>

namespace dov::test {

inline constexpr DOV_HANDLE kHandle = 1;

// Closes the reader after each test, and fails a test that broke the protocol or leaked a handle.
class ReaderTest : public testing::Test {
protected:
    // Makes this the only reader, without opening it.
    void Attach(const sim::Config& config = {}) {
        EXPECT_EQ(DOV_Close_Device(kHandle), 0);
        reader = sim::AttachOnly(config);
    }

    // `settings` is the text of the dov_dll.ini to open with.
    DOV_RESULT TryOpen(const char* wanted = "*", const std::string& settings = "") {
        WriteText("open.ini", settings);
        const std::string ini = platform::NarrowFromPath(std::filesystem::absolute("open.ini"));
        return DOV_Open_Device(nullptr, &opened.handle, opened.model, opened.identity, wanted,
                               ini.c_str(), &opened.version);
    }

    // Attaches and opens; the record of exchanges then starts empty.
    void Open(const sim::Config& config = {}, const std::string& settings = "") {
        Attach(config);
        if (const DOV_RESULT result = TryOpen("*", settings); result != 0)
            throw std::runtime_error("DOV_Open_Device gave " + std::to_string(result));
        reader.forgetExchanges();
    }

    void TearDown() override {
        EXPECT_EQ(DOV_Close_Device(kHandle), 0);
        EXPECT_EQ(reader.openHandles(), 0);
        EXPECT_EQ(sim::Breaches(), "");
    }

    sim::Reader reader = sim::AttachOnly();

    struct {
        DOV_HANDLE handle = 0;
        char model[DOV_MODEL_NAME_SIZE] = {};
        char identity[DOV_IDENTITY_SIZE] = {};
        uint16_t version = 0;
    } opened;
};

// A second copy of the device library, in the folder "installed", for tests of what it does when
// it is loaded or unloaded, or finds beside itself. It sees the same simulated readers.
class InstalledLibrary {
public:
    // `beside` names further files of the build to copy. Write any settings files before Load.
    explicit InstalledLibrary(std::initializer_list<std::string> beside = {})
        : folder_(Install("installed", {platform::LibraryFileName("dov_usb"),
                                        platform::LibraryFileName("dov_simdrv")})) {
        Install("installed", beside);
    }

    const std::filesystem::path& folder() const { return folder_; }

    void Load() {
        module_ = platform::Module::Load(folder_ / platform::LibraryFileName("dov_usb"));
        if (!module_)
            throw std::runtime_error("the installed device library does not load");
    }

    void Unload() { module_ = {}; }

    template <class Function>
    Function Find(const char* name) const {
        return module_.Symbol<Function>(name);
    }

    DOV_RESULT Open() const {
        DOV_HANDLE handle = 0;
        char model[DOV_MODEL_NAME_SIZE];
        char identity[DOV_IDENTITY_SIZE];
        uint16_t version = 0;
        return Find<decltype(&DOV_Open_Device)>("DOV_Open_Device")(
            nullptr, &handle, model, identity, "*", nullptr, &version);
    }

private:
    std::filesystem::path folder_;
    platform::Module module_;
};

} // namespace dov::test

// An export of an InstalledLibrary: DOV_OF(library, DOV_Beep)(kHandle, 0).
#define DOV_OF(library, function) (library).Find<decltype(&(function))>(#function)
