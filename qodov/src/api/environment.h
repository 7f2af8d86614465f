#pragma once

#include "api/machine.h"

#include <memory>

namespace dov::qo {

// All that the library keeps between calls. It opens the log at load and closes it at unload.
class CDovEnvironment {
public:
    CDovEnvironment() noexcept;
    ~CDovEnvironment();
    CDovEnvironment(const CDovEnvironment&) = delete;
    CDovEnvironment& operator=(const CDovEnvironment&) = delete;

    void Init();
    void Deinit();

    QODOV_HINST Open(QODOV_MACHINE_INTERFACE link, QODOV_MACHINE_MODEL model,
                     const std::string& serialNumber);
    void Close(QODOV_HINST handle);
    CDovMachine& GetMachine(QODOV_HINST handle);

private:
    void RequireInitialised() const;
    [[nodiscard]] QODOV_HINST machineHandle() const;

    bool initialised_ = false;
    // The device library serves one reader in a process.
    std::unique_ptr<CDovMachine> machine_;
};

} // namespace dov::qo
