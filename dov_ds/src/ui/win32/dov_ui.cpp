/*
 * Runs the modeless settings dialog, from its creation to the start of a scan or a request to
 * close. The constructor creates the window without showing it; Show loads the controls from the
 * capabilities and makes it visible. Messages come in through Takes, which hands them to the
 * dialog procedure and on to OnCommand. OK writes the controls back to the capabilities before the
 * owner starts the scan, while Cancel and failures to load or reset end in a request to the owner
 * to close.
 */
#include <windows.h>

#include <commctrl.h>

#include <array>

#include "base/exceptions.h"
#include "platform/messages.h"
#include "ui/settings_dialog.h"
#include "ui/win32/controls.h"
#include "ui/win32/resource.h"

// The linker's name for the module that this code is in.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace dov::ds {
namespace {

// Each value that the matching capability lists needs a text in these tables, because
// CUIComboBox::Prepare throws when it gets an empty one.
constexpr Named kModes[] = {
    {"Black & White", TWPT_BW}, {"Grayscale", TWPT_GRAY}, {"Color", TWPT_RGB}};
constexpr Named kResolutions[] = {{"100 dpi", 100}, {"200 dpi", 200}, {"300 dpi", 300}};
constexpr Named kOrientations[] = {{"Portrait", TWOR_PORTRAIT},
                                   {"Landscape", TWOR_LANDSCAPE},
                                   {"Flipped landscape", TWOR_ROT90},
                                   {"Flipped portrait", TWOR_ROT180}};

class CDovUI final : public SettingsDialog {
public:
    CDovUI(DialogOwner& owner, CDevCaps& caps, std::string caption);
    CDovUI(const CDovUI&) = delete;
    CDovUI& operator=(const CDovUI&) = delete;
    ~CDovUI() override;

    void Show() override;
    bool Takes(void* message) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM first,
                                       LPARAM second) noexcept;
    bool OnCommand(int item, int notification);
    void OnInitDialog();
    void OnOK();
    void OnCancel();
    void OnReset();
    void UpdateControls();
    void Warn(const char* text) const;

    DialogOwner& owner_;
    CDevCaps& caps_;
    // The controls below bind to caps_ in their initializers, so caps_ has to stay declared before
    // them.
    std::string caption_;
    CUIComboBox mode_{caps_, ICAP_PIXELTYPE, IDC_MODE, kModes};
    CUIComboBox resolution_{caps_, ICAP_XRESOLUTION, IDC_RESOLUTION, kResolutions};
    CUIComboBox orientation_{caps_, ICAP_ORIENTATION, IDC_ORIENTATION, kOrientations};
    CUICheckBox autoRotate_{caps_, ICAP_AUTOMATICROTATE, IDC_AUTO_ROTATE};
    CUICheckBox deskew_{caps_, ICAP_AUTOMATICDESKEW, IDC_DESKEW};
    CUICheckBox autoCrop_{caps_, ICAP_AUTOMATICBORDERDETECTION, IDC_AUTO_CROP};
    CUICheckBox duplex_{caps_, CAP_DUPLEXENABLED, IDC_DUPLEX};
    CUISlider brightness_{caps_, ICAP_BRIGHTNESS, IDC_BRIGHTNESS, IDC_BRIGHTNESS_LABEL, 10};
    CUISlider contrast_{caps_, ICAP_CONTRAST, IDC_CONTRAST, IDC_CONTRAST_LABEL, 10};
    CUISlider threshold_{caps_, ICAP_THRESHOLD, IDC_THRESHOLD, IDC_THRESHOLD_LABEL, 1};
    // Init, Apply and Reset all go through the controls in this order, so the pixel type is
    // handled first. A control left out here would never get a window.
    std::array<CUIControl*, 10> controls_{&mode_,     &resolution_, &orientation_, &autoRotate_,
                                          &deskew_,   &autoCrop_,   &duplex_,      &brightness_,
                                          &contrast_, &threshold_};
    // Owned by this object. If creation fails, the constructor throws and there is no window to
    // destroy.
    HWND window_ = nullptr;
};

CDovUI::CDovUI(DialogOwner& owner, CDevCaps& caps, std::string caption)
    : owner_(owner), caps_(caps), caption_(std::move(caption)) {
    // Registers the trackbar class, which has to exist before a dialog template that uses it is
    // instantiated.
    const INITCOMMONCONTROLSEX trackbars{sizeof trackbars, ICC_BAR_CLASSES};
    InitCommonControlsEx(&trackbars);
    // The base address serves as the instance handle of this module, so the template is looked up
    // here and not in the host program's resources.
    window_ = CreateDialogParamA(reinterpret_cast<HINSTANCE>(&__ImageBase),
                                 MAKEINTRESOURCEA(IDD_SETTINGS), nullptr, DialogProc, 0);
    if (window_ == nullptr)
        throw CExceptionCaps(EXUI_WINDOW, Module::DovUI);
    // Messages that arrive during creation come before this line, find no pointer and are left to
    // the default handling.
    SetWindowLongPtrA(window_, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
}

CDovUI::~CDovUI() {
    // Cleared first, so that messages sent while the window is being destroyed no longer reach
    // this object.
    SetWindowLongPtrA(window_, DWLP_USER, 0);
    DestroyWindow(window_);
}

void CDovUI::Show() {
    try {
        // The controls are loaded on every Show, so changes that the application made to the
        // capabilities since the last one appear.
        OnInitDialog();
        ShowWindow(window_, SW_SHOW);
    } catch (const CExceptionGeneric&) {
        Warn("Cannot init UI!");
        OnCancel();
    }
}

bool CDovUI::Takes(void* message) {
    // IsDialogMessageA also translates and dispatches what it accepts, so a message for which this
    // returns true must not be dispatched again.
    return message != nullptr && IsDialogMessageA(window_, static_cast<MSG*>(message));
}

INT_PTR CALLBACK CDovUI::DialogProc(HWND window, UINT message, WPARAM first,
                                    LPARAM /*second*/) noexcept {
    if (message == WM_INITDIALOG)
        return TRUE; // The focus goes to Scan.
    auto* const self = reinterpret_cast<CDovUI*>(GetWindowLongPtrA(window, DWLP_USER));
    if (self == nullptr)
        return FALSE;
    bool handled = true;
    // The procedure is noexcept, so an exception that left it would end the host process.
    IgnoringFailure(Module::DovUI, [&] {
        if (message == WM_HSCROLL) {
            // The message's sender is not examined. Each label is rebuilt from its own slider's
            // position, so refreshing the two that did not move changes nothing.
            for (CUISlider* slider : {&self->brightness_, &self->contrast_, &self->threshold_})
                slider->UpdateLabel();
        } else {
            handled = message == WM_COMMAND && self->OnCommand(LOWORD(first), HIWORD(first));
        }
    });
    return handled;
}

bool CDovUI::OnCommand(int item, int notification) {
    // The mode box reports a new selection and the buttons report clicks; other notifications are
    // left unhandled. Escape arrives as IDCANCEL with a code of 0, which equals BN_CLICKED, and so
    // passes as well.
    if (notification != (item == IDC_MODE ? CBN_SELCHANGE : BN_CLICKED))
        return false;
    switch (item) {
    case IDOK: OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    case IDC_RESET: OnReset(); return true;
    case IDC_MODE:
    case IDC_AUTO_ROTATE: UpdateControls(); return true;
    default: return false;
    }
}

void CDovUI::OnInitDialog() {
    SetWindowTextA(window_, caption_.c_str());
    for (CUIControl* control : controls_)
        control->Init(window_);
    // These two states depend only on the capability, so they are set here and UpdateControls
    // leaves them alone.
    autoCrop_.Enable(!autoCrop_.IsReadOnly());
    autoRotate_.Enable(!autoRotate_.IsReadOnly());
    UpdateControls();
}

void CDovUI::UpdateControls() {
    // Reads the windows and not the capabilities, because the choice has not been applied yet.
    // Choosing "Color", for example, enables brightness and contrast and disables the threshold.
    const bool blackAndWhite = mode_.SelectedValue() == TWPT_BW;
    brightness_.Enable(!blackAndWhite);
    contrast_.Enable(!blackAndWhite);
    threshold_.Enable(blackAndWhite);
    orientation_.Enable(!autoRotate_.IsChecked());
}

// The application learns of a failure from its transfer, so none is shown here.
void CDovUI::OnOK() {
    if (!owner_.CanScan())
        return;
    // Disabled controls are applied too. The scan starts only after the whole loop, so it sees the
    // complete set of choices.
    for (CUIControl* control : controls_)
        control->Apply();
    owner_.StartScan();
}

// The dialog stays until the application answers with MSG_DISABLEDS.
void CDovUI::OnCancel() {
    try {
        owner_.RequestClose();
    } catch (const CExceptionGeneric&) {
        Warn("Cannot cancel!");
    }
}

void CDovUI::OnReset() {
    if (!owner_.CanScan())
        return;
    try {
        for (CUIControl* control : controls_)
            control->Reset();
        // Init does not touch the enabled states, so they are brought in line with the restored
        // mode and rotation here.
        UpdateControls();
    } catch (const CExceptionGeneric&) {
        Warn("Cannot reset UI!");
        OnCancel();
    }
}

void CDovUI::Warn(const char* text) const {
    platform::ShowWarning(caption_, text, platform::Buttons::Ok, window_);
}

} // namespace

std::unique_ptr<SettingsDialog> CreateSettingsDialog(DialogOwner& owner, CDevCaps& caps,
                                                     const std::string& caption) {
    return std::make_unique<CDovUI>(owner, caps, caption);
}

} // namespace dov::ds
