/*
 * Runs one open reader through the DOV calls and keeps its parameters. The constructor opens the
 * device, reads its hardware and fills params_, on which the getters, the setter and the runs then
 * work. Idle is the gate for these: it takes mutex_ and raises while running_ is set. Run holds a
 * RunningState for its whole length, so other calls through the gate fail at once instead of
 * waiting for the run to end.
 */
#include "api/machine.h"

#include "base/chrono.h"
#include "base/text.h"
#include "dov_usb.h"
#include "reader/param_table.h"
#include "reader/registers.h"
#include "run/document_chain.h"

#include <array>

namespace dov::qo {
namespace {

// Serial number 123 without a model gives "/123", with a model the name goes before the slash. A
// model alone gives its name, and neither gives "*".
std::string WantedDevice(QODOV_MACHINE_MODEL model, const std::string& serialNumber) {
    const std::string name(model == QD_MM__UNKNOWN ? "" : ModelById(model).name);
    if (!serialNumber.empty())
        return name + '/' + serialNumber;
    return name.empty() ? "*" : name;
}

// Evaluated before CheckDevice looks at the status, so it also runs after a successful open, where
// its result does not matter.
QODOV_ERROR OpenError(int32_t status) {
    switch (status) {
    case DOV_ERR_COMM: return QD_ERR__OPEN_FAILURE__CANNOT_CONNECT_TO_MACHINE;
    case DOV_ERR_WRONG_PROTOCOL: return QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_VERSION;
    case DOV_ERR_DEVICE_BUSY: return QD_ERR__OPEN_FAILURE__MACHINE_ALREADY_IN_USE;
    case DOV_ERR_DEVICE_NOT_FOUND: return QD_ERR__OPEN_FAILURE__MACHINE_NOT_PRESENT;
    case DOV_ERR_DI_START:
    case DOV_ERR_IMGLIB_MISSING: return QD_ERR__BAD_ENVIRONMENT__DLL_NOT_VALID;
    case DOV_ERR_OUT_OF_MEMORY: return QD_ERR__MEMORY_FAILURE__CANNOT_ALLOCATE_MEMORY;
    default: return QD_ERR__UNKNOWN;
    }
}

void Reset(uint8_t type, SourcePosition where = {}) {
    CheckDevice(DOV_Reset(kAnyDevice, type), QD_ERR__MACHINE_FAILURE__RESET_ERROR, where);
}

} // namespace

class CDovMachine::RunningState {
public:
    explicit RunningState(CDovMachine& machine) : running_(machine.running_) {
        // The flag is set under the lock, so a call that is already through the gate finishes
        // before the run starts. The lock ends with this constructor. If Idle raises because
        // another run is on, this object was never built, its destructor does not run, and the
        // flag of that other run stays set.
        const auto idle = machine.Idle();
        running_ = true;
    }
    // The flag is atomic, so clearing it needs no lock.
    ~RunningState() { running_ = false; }
    RunningState(const RunningState&) = delete;
    RunningState& operator=(const RunningState&) = delete;

private:
    std::atomic<bool>& running_;
};

CDovMachine::CDovMachine(QODOV_MACHINE_MODEL model, const std::string& serialNumber) {
    const std::string wanted = WantedDevice(model, serialNumber);
    DOV_HANDLE device = 0;
    uint16_t version = 0;
    std::array<char, 256> name{};
    std::array<char, 256> identity{};
    const int32_t status = DOV_Open_Device(nullptr, &device, name.data(), identity.data(),
                                           wanted.c_str(), nullptr, &version);
    CheckDevice(status, OpenError(status));

    try {
        // Must come first, as the register write and the parameters below work from hardware_.
        hardware_ = ReadHardware(ModelByName(TextIn(name)));
        WriteInitialRegisters(hardware_);
        ReadSerialNumber(); // a reader that cannot tell it is not opened
        CreateParameters(ModelParameters(hardware_.model));
        CreateParameters(TransportParameters(ReadTransport()));
    } catch (...) {
        // A constructor that raises gets no destructor call, and destroying the object would not
        // close the reader anyway. The status is ignored so that the first error is the one passed
        // on.
        DOV_Close_Device(kAnyDevice);
        throw;
    }
}

void CDovMachine::CreateParameters(const std::vector<CParam>& table) {
    for (const CParam& param : table) {
        // Added before it is applied, because ApplyParam gets only the id and finds the value in
        // params_.
        params_.Add(param);
        ApplyParam(param.id(), hardware_, params_);
    }
}

void CDovMachine::Close() {
    CheckDevice(DOV_Close_Device(kAnyDevice), QD_ERR__MACHINE_FAILURE__GENERIC_MACHINE_ERROR);
}

// The caller owns the returned lock and keeps the gate shut for as long as it holds it. When
// Require raises, the lock is released on the way out.
std::unique_lock<std::mutex> CDovMachine::Idle() {
    std::unique_lock lock(mutex_);
    Require(!running_, QD_ERR__MACHINE_FAILURE__INCOMPATIBLE_MACHINE_STATE);
    return lock;
}

int32_t CDovMachine::GetInfoLong(QODOV_INFO id) {
    const auto idle = Idle();
    switch (id) {
    case QD_INF__MACHINE_MODEL: return hardware_.model.id;
    case QD_INF__SCAN_SIZE: return hardware_.model.scanSize();
    default: throw CExceptionGeneric(QD_ERR__BAD_VALUE__INVALID_INFO_ID);
    }
}

std::string CDovMachine::GetInfoStr(QODOV_INFO id) {
    const auto idle = Idle();
    switch (id) {
    // Read from the reader at each call, whereas the firmware version is the one kept from
    // opening.
    case QD_INF__SERIAL_NUMBER: return ReadSerialNumber();
    case QD_INF__FIRMWARE_VERSION: return hardware_.firmwareVersion;
    default: throw CExceptionGeneric(QD_ERR__BAD_VALUE__INVALID_INFO_ID);
    }
}

template <typename T>
T CDovMachine::GetParam(QODOV_PARAMETER id) {
    const auto idle = Idle();
    // A parameter of another type is refused as an unknown id, before the reader is asked:
    // GetParamLong on a text parameter ends here.
    Require(std::holds_alternative<T>(params_[id].value()),
            QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID);
    // Brings params_ up to date first; the next line returns the value from there.
    ReadParamFromDevice(id, hardware_, params_);
    return params_[id].as<T>();
}

int32_t CDovMachine::GetParamLong(QODOV_PARAMETER id) {
    return GetParam<int32_t>(id);
}

ValueSet CDovMachine::GetParamVect(QODOV_PARAMETER id) {
    return GetParam<ValueSet>(id);
}

std::string CDovMachine::GetParamStr(QODOV_PARAMETER id) {
    return GetParam<std::string>(id);
}

void CDovMachine::SetParam(QODOV_PARAMETER id, ParamValue value) {
    const auto idle = Idle();
    // Stored first, since ApplyParam takes the value from params_.
    params_[id].SetValue(std::move(value));
    ApplyParam(id, hardware_, params_);
}

const ValueSet& CDovMachine::GetAllowedParamVals(QODOV_PARAMETER id) const {
    return params_[id].allowedValues();
}

Range CDovMachine::GetAllowedParamRange(QODOV_PARAMETER id) const {
    return params_[id].allowedRange();
}

void CDovMachine::Beep(QODOV_BEEP_FREQUENCY frequency) {
    CheckDevice(DOV_Beep(kAnyDevice, frequency == QD_BF__HIGH ? 1 : 0),
                QD_ERR__MACHINE_FAILURE__GENERIC_MACHINE_ERROR);
}

void CDovMachine::ClearPath() {
    // Not sent through Reset, which would report a failure as RESET_ERROR.
    CheckDevice(DOV_Reset(kAnyDevice, DOV_RESET_PATH),
                QD_ERR__MACHINE_FAILURE__GENERIC_MACHINE_ERROR);
}

void CDovMachine::Run(uint32_t documents, uint32_t* documentsDone, const QODOV_RUN_OPTS& options) {
    // Must stay first: a second Run is refused here, before it can clear the errors or change the
    // index of the one in progress. It lasts until the return, so on_run_ended cannot use calls
    // that need an idle machine.
    const RunningState running(*this);
    const CChrono stopwatch;
    if (documentsDone != nullptr)
        std::atomic_ref<uint32_t>(*documentsDone).store(0);
    // Drops what an earlier run left, so that the test at the end speaks for this run alone.
    errors_.Clear();
    Reset(DOV_RESET_DOCUMENTS);
    Reset(DOV_RESET_ERRORS);
    // Without use_first_index, nextIndex_ is not reset and the run starts from the value it last
    // had.
    if (options.use_first_index)
        nextIndex_ = options.first_index;

    const RunSettings settings{hardware_, params_, options};
    const auto outcome = DocumentChain(settings, nextIndex_, errors_, documentsDone).Run(documents);

    // Taken before the callback, whose own time is therefore not counted; the resets above are.
    const QODOV_RUN_RESULT result{.version = 1, .elapsed_ms = stopwatch.ElapsedMs()};
    // Returning 0 from the callback makes Run fail, even if every document went well.
    if (options.on_run_ended != nullptr)
        Require(options.on_run_ended(outcome.done, &result) != 0,
                QD_ERR__BAD_VALUE__INVALID_CALLBACK_RETURN_VALUE);

    // The application may have taken the errors from the queue already, in a callback. Then the run
    // has nothing more to report, but the reader still holds the failed documents.
    if (outcome.anyFailed)
        Reset(DOV_RESET_DOCUMENTS);
    // A run that reached its end still returns an error while the queue holds entries, which
    // PopError then hands out one by one.
    Require(errors_.empty(), QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR);
}

} // namespace dov::qo
