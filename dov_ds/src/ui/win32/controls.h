// The dialog's controls. Each is bound to one capability and keeps no value of its own, so a choice
// in the dialog passes the same checks as one that the application makes.
#pragma once

#include <windows.h>

#include <span>

#include "base/named.h"
#include "capabilities/dev_caps.h"

namespace dov::ds {

class CUIControl {
public:
    CUIControl(CDevCaps& caps, TW_UINT16 capability, int item)
        : caps_(caps), capability_(capability), item_(item) {}
    virtual ~CUIControl() = default;

    // Finds the control's window in the dialog, prepares it and shows the current value.
    void Init(HWND dialog);
    // Makes what the control shows the capability's current value.
    virtual void Apply() = 0;
    void Reset();
    virtual void Enable(bool enabled);
    [[nodiscard]] bool IsReadOnly() const { return caps_.GetCap(capability_).isReadOnly(); }

protected:
    virtual void Prepare(HWND /*dialog*/) {}
    virtual void ShowCurrent() = 0;
    LRESULT Send(UINT message, WPARAM first = 0, LPARAM second = 0) const;

    CDevCaps& caps_;
    const TW_UINT16 capability_;
    HWND window_ = nullptr;

private:
    int item_;
};

class CUICheckBox final : public CUIControl {
public:
    using CUIControl::CUIControl;

    void Apply() override;
    [[nodiscard]] bool IsChecked() const;

private:
    void ShowCurrent() override;
};

// Lists an enumeration in the capability's own order. Resolutions are always in dots per inch.
class CUIComboBox final : public CUIControl {
public:
    CUIComboBox(CDevCaps& caps, TW_UINT16 capability, int item, std::span<const Named> texts)
        : CUIControl(caps, capability, item), texts_(texts) {}

    void Apply() override;
    [[nodiscard]] LRESULT SelectedValue() const;

private:
    void Prepare(HWND dialog) override;
    void ShowCurrent() override;

    std::span<const Named> texts_;
};

// A trackbar with a label that shows its position divided by `divisor`.
class CUISlider final : public CUIControl {
public:
    CUISlider(CDevCaps& caps, TW_UINT16 capability, int item, int labelItem, int divisor)
        : CUIControl(caps, capability, item), labelItem_(labelItem), divisor_(divisor) {}

    void Apply() override;
    void Enable(bool enabled) override;
    void UpdateLabel();

private:
    void Prepare(HWND dialog) override;
    void ShowCurrent() override;
    [[nodiscard]] int Position() const;

    int labelItem_;
    int divisor_;
    HWND label_ = nullptr;
};

} // namespace dov::ds
