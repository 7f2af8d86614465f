#pragma once

#include "reader/hardware.h"
#include "reader/param.h"
#include "run/error_queue.h"

#include <atomic>
#include <mutex>

namespace dov::qo {

// One open reader, which is idle or running. Destroying it does not close the reader.
class CDovMachine {
public:
    // Opens the reader, or leaves it closed and raises. QD_MM__UNKNOWN and an empty serial number
    // match any.
    CDovMachine(QODOV_MACHINE_MODEL model, const std::string& serialNumber);

    // For an idle machine, which is of no further use whatever the outcome.
    void Close();

    // These need the machine idle, and go to the reader for whatever lives there.
    int32_t GetInfoLong(QODOV_INFO id);
    std::string GetInfoStr(QODOV_INFO id);
    int32_t GetParamLong(QODOV_PARAMETER id);
    ValueSet GetParamVect(QODOV_PARAMETER id);
    std::string GetParamStr(QODOV_PARAMETER id);
    void SetParam(QODOV_PARAMETER id, ParamValue value);
    void Run(uint32_t documents, uint32_t* documentsDone, const QODOV_RUN_OPTS& options);
    void RequireIdle() { Idle().unlock(); }

    // These work during a run as well.
    [[nodiscard]] const ValueSet& GetAllowedParamVals(QODOV_PARAMETER id) const;
    [[nodiscard]] Range GetAllowedParamRange(QODOV_PARAMETER id) const;
    void Beep(QODOV_BEEP_FREQUENCY frequency);
    void ClearPath();
    DocumentError PopError() { return errors_.Pop(); }
    [[nodiscard]] bool running() const { return running_; }

private:
    class RunningState;

    void CreateParameters(const std::vector<CParam>& table);
    // No run can begin while the lock is held.
    std::unique_lock<std::mutex> Idle();

    template <typename T>
    T GetParam(QODOV_PARAMETER id);

    Hardware hardware_{};
    Parameters params_;
    ErrorQueue errors_;
    uint32_t nextIndex_ = 0;

    std::mutex mutex_;
    std::atomic<bool> running_ = false;
};

} // namespace dov::qo
