// Whether the device library's runs keep up with the reader: 100 cheques, both sides to JPEG.
#include "dov_sim.h"
#include "dov_usb.h"
#include "support/files.h"
#include "support/goals.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr int kCheques = 100;
constexpr int kRate = 200; // a minute

// From the call to its return, so the last cheque's way to its pocket counts too. 0 on a failure.
double ShareOfReadersRate(uint8_t workMode, DOV_RESULT normalEnd) {
    const dov::test::ScratchFolder scratch;
    dov::sim::AttachOnly({.rate = kRate}).loadSamples(kCheques);

    DOV_HANDLE reader = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    const DOV_REG_WINDOWS noWindows = {};
    if (DOV_Open_Device(nullptr, &reader, model, identity, "*", nullptr, &version) != 0 ||
        DOV_SetRegister_General(reader, 1, workMode, 6, 0, 0, 0) != 0 ||
        DOV_SetRegister_Image(reader, 1, 2, 8, 3, 1, DOV_CMP_HOST, 60, 0, 0, &noWindows) != 0 ||
        DOV_SetImgPath(".") != 0)
        return 0;

    const auto start = std::chrono::steady_clock::now();
    const DOV_RESULT result = DOV_AutoDocHandleEx(reader, kCheques, DOV_SEL_FRONT | DOV_SEL_REAR,
                                                  DOV_FMT_JPEG, "c", 1, nullptr, nullptr);
    const std::chrono::duration<double, std::ratio<60>> minutes =
        std::chrono::steady_clock::now() - start;
    DOV_Close_Device(reader);

    const size_t files = dov::test::FileNamesIn(".").size();
    if (result != normalEnd || files != 3 * kCheques) {
        std::printf("the run gave %d and %d files\n", result, static_cast<int>(files));
        return 0;
    }
    return kCheques / minutes.count() / kRate;
}

} // namespace

int main() {
    dov::test::Goals goals;
    goals.AtLeast("automatic run / reader's rate", ShareOfReadersRate(1, DOV_ERR_AUTO_DONE), 0.95);
    goals.AtLeast("chained run / reader's rate", ShareOfReadersRate(6, DOV_ERR_OK), 0.95);
    return goals.exitCode();
}
