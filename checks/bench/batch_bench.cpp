// Whether the device library's runs keep up with the reader: 100 cheques, both sides to JPEG; and
// on the A4 reader, whose images the host processes, 50 cheques fed askew and straightened.
#include "dov_sim.h"
#include "dov_usb.h"
#include "support/files.h"
#include "support/goals.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kRate = 200; // a minute

struct Batch {
    std::string model = "DOV7206";
    int cheques = 100;
    uint8_t workMode = 1;
    DOV_RESULT normalEnd = DOV_ERR_AUTO_DONE;
    std::string settings; // the text of dov_dll.ini
    bool askew = false;   // each cheque up to 5 degrees either way
};

void Load(const dov::sim::Reader& reader, const Batch& batch) {
    if (!batch.askew) {
        reader.loadSamples(batch.cheques);
        return;
    }
    for (int number = 1; number <= batch.cheques; ++number) {
        dov::sim::Sheet sheet = dov::sim::SampleSheet(number);
        sheet.skew = (number % 11 - 5) * 1.0;
        reader.load(sheet);
    }
}

// From the call to its return, so the last cheque's way to its pocket counts too. 0 on a failure.
double ShareOfReadersRate(const Batch& batch) {
    const dov::test::ScratchFolder scratch;
    Load(dov::sim::AttachOnly({.model = batch.model, .rate = kRate}), batch);
    std::ofstream("dov_dll.ini") << batch.settings;
    const std::string ini = (scratch.path() / "dov_dll.ini").string();

    DOV_HANDLE reader = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    const DOV_REG_WINDOWS noWindows = {};
    if (DOV_Open_Device(nullptr, &reader, model, identity, "*", ini.c_str(), &version) != 0 ||
        DOV_SetRegister_General(reader, 1, batch.workMode, 6, 0, 0, 0) != 0 ||
        DOV_SetRegister_Image(reader, 1, 2, 8, 3, 1, DOV_CMP_HOST, 60, 0, 0, &noWindows) != 0 ||
        DOV_SetImgPath(".") != 0)
        return 0;

    const auto start = std::chrono::steady_clock::now();
    const DOV_RESULT result =
        DOV_AutoDocHandleEx(reader, static_cast<uint32_t>(batch.cheques),
                            DOV_SEL_FRONT | DOV_SEL_REAR, DOV_FMT_JPEG, "c", 1, nullptr, nullptr);
    const std::chrono::duration<double, std::ratio<60>> minutes =
        std::chrono::steady_clock::now() - start;
    DOV_Close_Device(reader);

    // The settings file lies beside the images.
    const size_t files = dov::test::FileNamesIn(".").size() - 1;
    if (result != batch.normalEnd || files != 3 * static_cast<size_t>(batch.cheques)) {
        std::printf("the run gave %d and %d files\n", result, static_cast<int>(files));
        return 0;
    }
    return batch.cheques / minutes.count() / kRate;
}

} // namespace

int main() {
    dov::test::Goals goals;
    goals.AtLeast("automatic run / reader's rate", ShareOfReadersRate({}), 0.95);
    goals.AtLeast("chained run / reader's rate",
                  ShareOfReadersRate({.workMode = 6, .normalEnd = DOV_ERR_OK}), 0.95);
    goals.AtLeast(
        "DOV8210, askew, with deskew / reader's rate",
        ShareOfReadersRate(
            {.model = "DOV8210", .cheques = 50, .settings = "[IMAGE2]\nDESKEW=1\n", .askew = true}),
        0.95);
    return goals.exitCode();
}
