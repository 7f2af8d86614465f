/*
 * Moves values between a dialog's Win32 controls and the capabilities behind them. Init finds a
 * control's window, lets Prepare fill it and then has ShowCurrent read the capability; Apply
 * carries the window's state back. Until Apply runs, a user's choice exists only in the window.
 * Failed lookups and refused combo box messages become exceptions.
 */
#include "ui/win32/controls.h"

#include <commctrl.h>

#include <string>

#include "base/exceptions.h"

namespace dov::ds {
namespace {

HWND FindItem(HWND dialog, int item) {
    HWND window = GetDlgItem(dialog, item);
    if (window == nullptr)
        throw CExceptionCaps(EXUI_WINDOW, Module::ControlUI);
    return window;
}

// The result of a combo box's message, whose failures are negative.
LRESULT Checked(LRESULT result, int line = __builtin_LINE()) {
    // CB_ERR and CB_ERRSPACE are both below zero. The default argument records the caller's line,
    // not this one.
    if (result < 0)
        throw CExceptionCaps(EXGEN_SWBUG, {Module::ControlUI, line});
    return result;
}

} // namespace

void CUIControl::Init(HWND dialog) {
    window_ = FindItem(dialog, item_);
    Prepare(dialog);
    ShowCurrent();
}

void CUIControl::Reset() {
    // Init must have run before, since the dialog is found again as the parent of window_.
    caps_.ResetCap(capability_);
    // A list that the application had narrowed is whole again.
    Init(GetParent(window_));
}

void CUIControl::Enable(bool enabled) {
    EnableWindow(window_, enabled);
}

LRESULT CUIControl::Send(UINT message, WPARAM first, LPARAM second) const {
    return SendMessageA(window_, message, first, second);
}

void CUICheckBox::ShowCurrent() {
    Send(BM_SETCHECK, caps_.IsOn(capability_) ? BST_CHECKED : BST_UNCHECKED);
}

bool CUICheckBox::IsChecked() const {
    return Send(BM_GETCHECK) == BST_CHECKED;
}

void CUICheckBox::Apply() {
    caps_.SetCapCurrent(capability_, IsChecked());
}

void CUIComboBox::Prepare(HWND /*dialog*/) {
    // Prepare runs again on each Reset, so the old rows must go first or they would be listed
    // twice.
    Send(CB_RESETCONTENT);
    for (const CVal& value : caps_.GetCap<CCapMultiScalar>(capability_).GetValues(Units::Inches)) {
        const std::string text(NameOf(texts_, value.rounded()));
        if (text.empty())
            throw CExceptionCaps(EXGEN_SWBUG, Module::ControlUI);
        const LRESULT position =
            Checked(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
        // The row carries its value so that SelectedValue can return it without consulting the
        // capability.
        Checked(Send(CB_SETITEMDATA, position, static_cast<LPARAM>(value.rounded())));
    }
}

void CUIComboBox::ShowCurrent() {
    // A row's position doubles as the index in the capability, here and in Apply, so the box must
    // not sort its rows.
    Checked(Send(CB_SETCURSEL, caps_.GetCap<CCapMultiScalar>(capability_).currentIndex()));
}

LRESULT CUIComboBox::SelectedValue() const {
    return Send(CB_GETITEMDATA, Send(CB_GETCURSEL));
}

void CUIComboBox::Apply() {
    caps_.SetCapCurrentIndex(capability_, Checked(Send(CB_GETCURSEL)));
}

void CUISlider::Prepare(HWND dialog) {
    label_ = FindItem(dialog, labelItem_);
    Send(TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(label_));
    const CCapSingleScalar::Range range = caps_.GetCap<CCapSingleScalar>(capability_).GetRange();
    Send(TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(range.minimum.rounded()));
    Send(TBM_SETRANGEMAX, TRUE, static_cast<LPARAM>(range.maximum.rounded()));
    // A trackbar moves its thumb only when its position changes, not when its range does.
    Send(TBM_SETPOS, TRUE, static_cast<LPARAM>(range.maximum.rounded()));
}

void CUISlider::ShowCurrent() {
    Send(TBM_SETPOS, TRUE, static_cast<LPARAM>(caps_.Current(capability_).rounded()));
    UpdateLabel();
}

int CUISlider::Position() const {
    return static_cast<int>(Send(TBM_GETPOS));
}

void CUISlider::UpdateLabel() {
    // The division drops the fraction: with a divisor of 10, position 257 shows as 25. Apply still
    // stores 257.
    SetWindowTextA(label_, std::to_string(Position() / divisor_).c_str());
}

void CUISlider::Apply() {
    caps_.SetCapCurrent(capability_, DoubleToFix32(Position()));
}

void CUISlider::Enable(bool enabled) {
    CUIControl::Enable(enabled);
    EnableWindow(label_, enabled);
}

} // namespace dov::ds
