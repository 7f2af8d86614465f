// The source's identity, and the reader behind it from one opening to the next.
#include "source_fixture.h"

namespace dov::test {
namespace {

using Opening = ReaderTest;

// The version text is put together again from the numeric fields, so a source whose Info string
// and numbers drift apart fails here.
TEST_F(Opening, TheSourceNamesItselfAndServesOneApplication) {
    TwainApplication app;
    TW_IDENTITY source{};
    Require(app.Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &source));
    EXPECT_STREQ(source.ProductName, "QO DOV scanner");
    EXPECT_EQ(source.Version.Info, "QO DOV Twain ver. " + std::to_string(source.Version.MajorNum) +
                                       "." + std::to_string(source.Version.MinorNum));
    EXPECT_NE(source.Version.MajorNum, 0);

    Require(app.Open());
    // A copy, so that raising its Id below leaves the application's own identity as it was. With
    // the same Id a second opening is out of sequence; with another Id it is one connection too
    // many.
    TW_IDENTITY other = app.identity();
    EXPECT_EQ(app.sourceEntry()(&other, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source),
              TWRC_FAILURE);
    EXPECT_EQ(app.Status(), TWCC_SEQERROR);
    other.Id += 1;
    EXPECT_EQ(app.sourceEntry()(&other, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source),
              TWRC_FAILURE);
    EXPECT_EQ(app.Status(), TWCC_MAXCONNECTIONS);
    // Asking for the status also clears it: the same question a moment ago still gave
    // TWCC_MAXCONNECTIONS.
    EXPECT_EQ(app.Status(), TWCC_SUCCESS);
}

TEST_F(Opening, SetsTheReaderUpAndReleasesItsLibraries) {
    TwainApplication app;
    Require(app.Open());
    std::vector<int> resets;
    for (const sim::Exchange& control : reader.exchanges(0x80))
        resets.push_back(control.arg);
    // An assertion rather than an expectation, because end() - 4 below would lie before the start
    // of a shorter vector. Just the last four values are compared, so the source may send others
    // before them.
    ASSERT_GE(resets.size(), 4U);
    EXPECT_THAT(std::vector(resets.end() - 4, resets.end()), ElementsAre(0x11, 0x20, 0x30, 0x70));
    const Bytes general = reader.registerBytes(0x80);
    EXPECT_THAT((std::vector{general[0], general[1], general[3], general[8]}),
                ElementsAre(1, 1, 6, 1));

    Require(app.Close());
    EXPECT_EQ(reader.exchanges(0x80, 0x20).size(), 2U);
    EXPECT_FALSE(platform::Module::FindLoaded(platform::LibraryFileName("dov_usb")));
    EXPECT_FALSE(platform::Module::FindLoaded(platform::LibraryFileName("dov_img")));
}

TEST_F(Opening, EachOneStartsInInchesAndWithTheModelsValues) {
    TwainApplication app;
    // The first round ends with centimeters chosen. The second finds inches again, which shows
    // that a choice does not survive MSG_CLOSEDS.
    for (int opening = 0; opening < 2; ++opening) {
        Require(app.Open());
        EXPECT_EQ(app.Get(ICAP_XRESOLUTION), List(TWTY_FIX32, {100, 200}, 1, 1));
        EXPECT_EQ(app.Get(ICAP_XRESOLUTION, MSG_RESET), One(TWTY_FIX32, 200));
        // One value that is not offered spoils the whole list: 200 would be accepted, 300 is not
        // among the 100 and 200 read above.
        EXPECT_EQ(app.Set(ICAP_XRESOLUTION, List(TWTY_FIX32, {200, 300}, 0)),
                  Failure(TWCC_BADVALUE));
        // The paper's size is known in centimeters: 24 / 2.54 is about 9.45 inches, and the
        // default frame's right edge, the third number, is 21 / 2.54, about 8.27.
        EXPECT_NEAR(app.Current(ICAP_PHYSICALWIDTH), 24 / 2.54, 1e-4);
        EXPECT_NEAR(app.Get(ICAP_FRAMES, MSG_GETDEFAULT).numbers.at(2), 21 / 2.54, 1e-4);
        EXPECT_EQ(app.Current(CAP_FEEDERORDER), TWFO_FIRSTPAGEFIRST);
        EXPECT_EQ(app.Set(ICAP_AUTOMATICROTATE, One(TWTY_BOOL, 0)), Failure(TWCC_CAPBADOPERATION));
        app.Choose(ICAP_UNITS, TWUN_CENTIMETERS);
        Require(app.Close());
    }
}

// The first model holds for as long as the library stays loaded, which a source manager that
// unloads it at MSG_CLOSEDS only allows when something else holds it too.
TEST_F(Opening, AnUnknownModelIsRefusedAndSoIsASecondOne) {
    TwainApplication app;
    const platform::Module held = platform::Module::Load(BinFolder() / "dov_ds.ds");
    for (const auto& [model, online] :
         {std::pair{"DOV7200", 0}, {"DOV8210", 1}, {"DOV7206", 0}, {"DOV8210", 1}}) {
        reader = sim::AttachOnly({.model = model});
        // Opening succeeds for a refused model too; the refusal shows as a device that is offline
        // and has no open handle. DOV8210 is the first to be accepted, so DOV7206 is turned away
        // after it, while DOV8210 is welcome again.
        Require(app.Open());
        EXPECT_EQ(app.Current(CAP_DEVICEONLINE), online) << model;
        EXPECT_EQ(reader.openHandles() != 0, online != 0) << model;
        Require(app.Close());
    }
}

TEST_F(Opening, AReaderMayComeLateAndGoAway) {
    reader.unplug();
    TwainApplication app;
    Require(app.Open());
    EXPECT_EQ(app.Current(CAP_DEVICEONLINE), 0);
    EXPECT_EQ(app.Current(CAP_FEEDERLOADED), 0);
    // Without a reader the source can still be enabled and even announces an image. The failure is
    // reported by the transfer, not before.
    EXPECT_EQ(app.Enable(), kSuccess);
    EXPECT_THAT(app.Messages(), ElementsAre(MSG_XFERREADY));
    EXPECT_EQ(app.Call(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr),
              Failure(TWCC_OPERATIONERROR));
    app.Abandon();

    // The application stays open throughout, so the source has to find the reader again by itself.
    // The sample number differs in each round, "1F" and then "2F", so a page left over from the
    // first round would be noticed.
    for (int number = 1; number <= 2; ++number) {
        reader.plugIn();
        EXPECT_EQ(app.Current(CAP_DEVICEONLINE), 1);
        reader.loadSamples(1, number);
        EXPECT_EQ(app.Current(CAP_FEEDERLOADED), 1);
        EXPECT_EQ(PagesOf(Scan(app)), std::to_string(number) + "F");
        reader.unplug();
        EXPECT_EQ(app.Current(CAP_DEVICEONLINE), 0);
        EXPECT_EQ(reader.openHandles(), 0);
    }
}

} // namespace
} // namespace dov::test
