// The Scanning API keeps up with the reader: both sides to JPEG, with codelines and reports.
#include "dov_sim.h"
#include "qodov.h"
#include "support/files.h"
#include "support/goals.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr int kCheques = 100;
constexpr int kPerMinute = 200;
constexpr size_t kFilesPerCheque = 4;

void Check(QODOV_ERROR result) {
    // A failed call ends the bench with the API's own description, so no rate is worked out from a
    // run that was not set up or did not finish.
    if (result != QD_ERR__OK)
        throw std::runtime_error(QoDov_GetErrorDesc(result));
}

// Gives 1.0 when the run takes as long as the reader needs: 100 cheques at 200 a minute are due in
// 0.5 minutes, and a run of 0.52 minutes gives about 0.96.
double ShareOfReadersRate(const std::string& model) {
    dov::sim::AttachOnly({.model = model, .rate = kPerMinute}).loadSamples(kCheques);
    std::filesystem::create_directory(model);

    QODOV_HINST machine = nullptr;
    Check(QoDov_Open(&machine, QD_MI__USB, nullptr));
    const int32_t font = QD_CF__E13B;
    Check(QoDov_SetParamVect(machine, QD_PAR__MICR_FONT, &font, 1));
    Check(QoDov_SetParam(machine, QD_PAR__MICR_ENABLED, 1));
    Check(QoDov_SetParam(machine, QD_PAR__IMAGE_ENABLED, 1));
    Check(QoDov_SetParam(machine, QD_PAR__IMAGE_FORMAT, QD_IF__JPEG));
    // Codelines, images and reports share one folder, so that a single count below covers them
    // together.
    for (const auto folder :
         {QD_PAR__CODELINE_PATH, QD_PAR__IMAGE_PATH, QD_PAR__DOCUMENT_REPORT_PATH})
        Check(QoDov_SetParamStr(machine, folder, model.c_str()));

    const auto start = std::chrono::steady_clock::now();
    Check(QoDov_Run(machine, 0, nullptr, nullptr));
    const std::chrono::duration<double, std::ratio<60>> minutes =
        std::chrono::steady_clock::now() - start;
    // Closing comes after the clock is read and so does not weigh on the rate.
    Check(QoDov_Close(machine));

    // A rate counts only if the output is whole: 100 cheques must leave exactly 400 files.
    if (dov::test::FileNamesIn(model).size() != kCheques * kFilesPerCheque)
        throw std::runtime_error("files are missing");
    return kCheques / minutes.count() / kPerMinute;
}

} // namespace

int main() {
    const dov::test::ScratchFolder scratch;
    dov::test::Goals goals;
    Check(QoDov_Init(nullptr));
    for (const std::string model : {"DOV7206", "DOV8210"})
        goals.AtLeast("QoDov_Run on " + model + ", share of the reader's rate",
                      ShareOfReadersRate(model), 0.95);
    return goals.exitCode();
}
