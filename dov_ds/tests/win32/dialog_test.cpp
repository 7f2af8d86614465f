// The settings dialog and the retry box, driven as an operator would drive them.
#include "application/win32/windows_of_process.h"
#include "source_fixture.h"

#include <commctrl.h>

namespace dov::test {
namespace {

// These ids must match the dialog's own controls, since GetDlgItem finds them by number. From
// kResolution on they count up by one (kMode is 1002, kAutoCrop 1013), so a name inserted in the
// middle shifts all that follow. Scan and Close use the standard IDOK and IDCANCEL.
enum Item {
    kReset = 3,
    kResolution = 1001,
    kMode,
    kDuplex,
    kBrightness,
    kBrightnessLabel,
    kContrast,
    kContrastLabel,
    kThreshold,
    kThresholdLabel,
    kDeskew,
    kAutoRotate,
    kOrientation,
    kAutoCrop
};

class Dialog : public OpenSource {
protected:
    using OpenSource::OpenSource;

    // Capabilities that the dialog should start with must be set before this call. The window is
    // recognised by having a kMode item.
    void Show() {
        Require(app.Enable(/*showDialog=*/true));
        window = FindDialogWith(kMode);
        ASSERT_NE(window, nullptr);
    }

    [[nodiscard]] HWND item(int id) const { return GetDlgItem(window, id); }
    // Also false when the dialog has no such item, because IsWindowEnabled gives 0 for a null
    // handle.
    [[nodiscard]] bool IsEnabled(int id) const { return IsWindowEnabled(item(id)) != 0; }

    void Click(int id) const { SendMessageA(item(id), BM_CLICK, 0, 0); }

    void Select(int id, const char* text) const {
        ASSERT_NE(SendMessageA(item(id), CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(text)),
                  CB_ERR);
        // CB_SELECTSTRING changes the selection without notifying the parent, so the notification
        // that a real choice would cause is sent by hand.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(item(id)));
    }

    // TBM_SETPOS moves the thumb silently; the WM_HSCROLL makes the dialog react. Both are sent,
    // not posted, so labels can be checked as soon as this returns.
    void Slide(int id, int position) const {
        SendMessageA(item(id), TBM_SETPOS, TRUE, position);
        SendMessageA(window, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(item(id)));
    }

    [[nodiscard]] std::vector<std::string> Entries(int id) const {
        std::vector<std::string> entries;
        // The number of entries so far is also the next index; CB_ERR for the index past the last
        // one ends the loop.
        for (char text[64]; SendMessageA(item(id), CB_GETLBTEXT, entries.size(),
                                         reinterpret_cast<LPARAM>(text)) != CB_ERR;)
            entries.emplace_back(text);
        return entries;
    }

    // Null until Show; after the source is disabled the handle no longer names a window.
    HWND window = nullptr;
};

// A model on which auto-rotate can be clicked; the default reader has that control disabled.
class A4Dialog : public Dialog {
protected:
    A4Dialog() : Dialog({.model = "DOV8210"}) {}
};

TEST_F(Dialog, ShowsTheCapabilitiesOfTheReader) {
    app.Choose(ICAP_UNITS, TWUN_CENTIMETERS);
    app.Choose(ICAP_CONTRAST, -255);
    app.Choose(CAP_DUPLEXENABLED, 1);
    Show();
    EXPECT_EQ(TextOf(window), "QO DOV scanner");
    EXPECT_THAT(Entries(kResolution), ElementsAre("100 dpi", "200 dpi"));
    EXPECT_THAT(Entries(kOrientation),
                ElementsAre("Portrait", "Landscape", "Flipped landscape", "Flipped portrait"));
    EXPECT_EQ(TextOf(item(kMode)), "Grayscale");
    // The label shows a tenth of the value, cut towards zero: -255 gives -25, not -26.
    EXPECT_EQ(TextOf(item(kContrastLabel)), "-25");
    EXPECT_EQ(IsDlgButtonChecked(window, kDuplex), UINT{BST_CHECKED});
    EXPECT_TRUE(IsEnabled(kAutoCrop));
    EXPECT_FALSE(IsEnabled(kAutoRotate));

    // A second enable is refused and leaves the first dialog to be closed by Disable.
    EXPECT_EQ(app.Enable(/*showDialog=*/true), Failure(TWCC_SEQERROR));
    Require(app.Disable());
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(A4Dialog, ControlsFollowEachOtherAndReset) {
    Require(app.Set(ICAP_PIXELTYPE, List(TWTY_UINT16, {TWPT_RGB, TWPT_BW}, 0)));
    Show();
    // Asks the controls afresh on each call. Brightness and contrast are expected to be the
    // opposite of threshold.
    const auto enabled = [&] {
        return std::vector{IsEnabled(kBrightness), IsEnabled(kContrastLabel), IsEnabled(kThreshold),
                           IsEnabled(kOrientation)};
    };
    EXPECT_THAT(enabled(), ElementsAre(true, true, false, false));
    Slide(kBrightness, -5);
    // -5 / 10 is cut to 0, and no minus sign may remain.
    EXPECT_EQ(TextOf(item(kBrightnessLabel)), "0");
    Select(kMode, "Black & White");
    Click(kAutoRotate);
    EXPECT_THAT(enabled(), ElementsAre(false, false, true, true));
    Slide(kThreshold, 77);
    EXPECT_EQ(TextOf(item(kThresholdLabel)), "77");

    Click(kReset);
    // Grey is not in the list that the application set above, yet Reset goes back to it.
    EXPECT_EQ(TextOf(item(kMode)), "Grayscale");
    EXPECT_EQ(TextOf(item(kThresholdLabel)), "128");
    EXPECT_THAT(enabled(), ElementsAre(true, true, false, false));
}

TEST_F(Dialog, ScanAppliesTheChoicesEachTimeAndCloseAsksTheApplication) {
    app.Choose(CAP_XFERCOUNT, 2);
    reader.loadSamples(3);
    Show();
    Select(kMode, "Color");
    Select(kResolution, "100 dpi");
    Slide(kBrightness, 50);
    Click(kDuplex);
    // Each Scan takes its own CAP_XFERCOUNT images: one cheque, both sides.
    for (const char* pages : {"1F 1R", "2F 2R"}) {
        Click(IDOK);
        Click(IDOK); // Neither a second Scan nor Reset may disturb the acquisition.
        if (pages[0] == '2')
            Click(kReset);
        EXPECT_THAT(app.Messages(), ElementsAre(MSG_XFERREADY));
        std::vector<ScannedSide> sides;
        TransferEach(app, TWSX_NATIVE, [&](ScannedSide side) { sides.push_back(std::move(side)); });
        // Must be fatal, because sides[1] is read next.
        ASSERT_EQ(PagesOf(sides), pages);
        EXPECT_EQ(sides[1].image.channels, 3);
        // 100 dpi over about 7 inches.
        EXPECT_NEAR(sides[1].image.width, 700, 4);
    }
    EXPECT_EQ(reader.sheetsInHopper(), 1);
    // Still the value from before the first Scan, so the Reset clicked during the second one
    // changed nothing.
    EXPECT_EQ(app.Current(ICAP_BRIGHTNESS), 50);

    // The keyboard reaches the dialog only through MSG_PROCESSEVENT.
    PostMessageA(item(kDuplex), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_THAT(app.Messages(), ElementsAre(MSG_CLOSEDSREQ));
    // Escape only sends a request; the window stays until the application disables the source.
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(Dialog, CloseEndsARunningAcquisition) {
    reader.loadSamples(20);
    Show();
    Click(IDOK);
    Click(IDCANCEL);
    // Close does not withdraw the MSG_XFERREADY already sent, and the source can be disabled
    // without any image being transferred.
    EXPECT_THAT(app.Messages(), ElementsAre(MSG_XFERREADY, MSG_CLOSEDSREQ));
    EXPECT_EQ(reader.documentsHeld(), 0);
    EXPECT_EQ(app.Disable(), kSuccess);
    EXPECT_EQ(app.Close(), kSuccess);
}

class DialogOfAReaderWithoutBorderDetection : public Dialog {
protected:
    DialogOfAReaderWithoutBorderDetection() : Dialog({.hardware = {{44, 0}}}) {}
};

TEST_F(DialogOfAReaderWithoutBorderDetection, OffersNoAutoCropAndAsksToCloseEachTime) {
    reader.loadSamples(1);
    Show();
    EXPECT_FALSE(IsEnabled(kAutoCrop));
    Slide(kBrightness, 250);
    EXPECT_EQ(TextOf(item(kBrightnessLabel)), "25");
    Click(IDOK);
    // The capability takes the full slider position, not the 25 on the label.
    EXPECT_EQ(app.Current(ICAP_BRIGHTNESS), 250);
    Click(IDCANCEL);
    Click(IDCANCEL);
    // Two clicks give two requests; they are not merged into one.
    EXPECT_THAT(app.Messages(), ElementsAre(MSG_XFERREADY, MSG_CLOSEDSREQ, MSG_CLOSEDSREQ));
    EXPECT_EQ(app.Disable(), kSuccess);
    EXPECT_EQ(app.Close(), kSuccess);
}

using RetryBox = OpenSource;

TEST_F(RetryBox, RetryGoesOnWithTheNextDocument) {
    Operator retries(Operator::Presses::Retry);
    reader.loadSamples(1);
    reader.load(sim::SampleSheet(2), sim::Mishap::Jam);
    reader.load(sim::SampleSheet(3), sim::Mishap::DoubleFeed);
    reader.load(sim::SampleSheet(4), sim::Mishap::NoPick);
    reader.loadSamples(1, 5);
    app.Choose(CAP_DUPLEXENABLED, 1);
    // Sheets 2 and 3 have left the hopper and are lost, but sheet 4 was never picked, so Retry
    // feeds it again.
    EXPECT_EQ(PagesOf(Scan(app)), "1F 1R 4F 4R 5F 5R");
    EXPECT_THAT(retries.Seen(), ElementsAre("DOV7206: Document jam!", "DOV7206: Double feed!",
                                            "DOV7206: No document to process!"));
    EXPECT_EQ(reader.documentsHeld(), 0);
}

TEST_F(RetryBox, OneThatIsLeftOpenDoesNotKeepTheSourceFromClosing) {
    Operator absent(Operator::Presses::Nothing);
    reader.loadSamples(1);
    reader.load(sim::SampleSheet(2), sim::Mishap::Jam);
    Require(app.Enable());
    // Waits until the box is really up, so that Abandon and Close meet it open.
    ASSERT_TRUE(Eventually([&] { return !absent.Seen().empty(); }));
    app.Abandon();
    EXPECT_EQ(app.Close(), kSuccess);
    // Only the retry box has an IDRETRY button, so finding none shows that closing took the box
    // down.
    EXPECT_EQ(FindDialogWith(IDRETRY), nullptr);
}

} // namespace
} // namespace dov::test
