#pragma once

#include <memory>
#include <string>

#include "capabilities/dev_caps.h"

namespace dov::ds {

// What the dialog's buttons ask of the source. The application may answer StartScan and
// RequestClose by destroying the dialog, before they return.
class DialogOwner {
public:
    // False during an acquisition, whose capabilities must not change.
    [[nodiscard]] virtual bool CanScan() const = 0;
    virtual void StartScan() = 0;
    virtual void RequestClose() = 0;

protected:
    ~DialogOwner() = default;
};

// The modeless settings dialog, driven by the application's message loop.
class SettingsDialog {
public:
    virtual ~SettingsDialog() = default;

    virtual void Show() = 0;

    // Offers the dialog one of the application's window messages.
    virtual bool Takes(void* message) = 0;
};

// Raises where there are no windows.
std::unique_ptr<SettingsDialog> CreateSettingsDialog(DialogOwner& owner, CDevCaps& caps,
                                                     const std::string& caption);

} // namespace dov::ds
