// What only Linux has: no dialog, threads that outlive the start of an exit or an unloading, and
// a source manager that calls the application back at once.
#include <cstdlib>

#include "source_fixture.h"

namespace dov::test {
namespace {

// The jam's event leaves from state 6, in which the application's image has already been let go:
// what it can still learn there is why the acquisition stopped.
TEST_F(ReaderTest, AnApplicationCalledBackByAJamLearnsWhatStoppedIt) {
    TwainApplication app;
    Require(app.Open());
    Require(app.Set(CAP_DEVICEEVENT, Array(TWTY_UINT16, {TWDE_PAPERJAM})));
    reader.loadSamples(1);
    reader.load(sim::SampleSheet(2), sim::Mishap::Jam);
    Operator cancels;

    TW_IMAGEINFO info{};
    TW_DEVICEEVENT event{};
    TW_IMAGELAYOUT layout{};
    std::vector<Outcome> answers;
    std::vector<TW_UINT16> learnt;
    Answering answering(app, [&](TW_UINT16 message) {
        if (message != MSG_DEVICEEVENT)
            return;
        learnt.push_back(app.Pending(MSG_GET));
        learnt.push_back(app.Status());
        answers.push_back(app.Call(DG_CONTROL, DAT_DEVICEEVENT, MSG_GET, &event));
        answers.push_back(app.Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info));
        TW_EXTIMAGEINFO codeline{1, {{.InfoID = CTWEI_MAGNETIC_CODELINE}}};
        answers.push_back(app.Call(DG_IMAGE, DAT_EXTIMAGEINFO, MSG_GET, &codeline));
        answers.push_back(app.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, &layout));
    });
    ASSERT_TRUE(answering.calledBack());
    Require(app.Enable());
    TW_HANDLE image = nullptr;
    Require(app.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image), kTransferDone);
    platform::FreeGlobal(image);
    EXPECT_EQ(app.Pending(MSG_ENDXFER), 0);

    EXPECT_THAT(learnt, ElementsAre(TWON_DONTCARE16, TWCC_PAPERJAM));
    EXPECT_THAT(answers, ElementsAre(kSuccess, kSuccess, Failure(TWCC_SEQERROR), kSuccess));
    EXPECT_EQ(event.Event, TWDE_PAPERJAM);
    EXPECT_EQ(info.ImageWidth, -1);
    EXPECT_EQ(info.ImageLength, -1);
    EXPECT_EQ(info.XResolution.Whole, 200);
    EXPECT_EQ(std::pair(layout.DocumentNumber, layout.PageNumber), std::pair(1U, 1U)) << "the last";
}

// The source that the application closed there would have been unloaded, so an opening from the
// same message starts as a freshly loaded source: a reader of another model is welcome.
TEST_F(ReaderTest, ASourceClosedAndOpenedAgainFromWithinItsMessageStartsAfresh) {
    TwainApplication app;
    Require(app.Open());
    reader.loadSamples(1);
    std::vector<Outcome> answers;
    Answering answering(app, [&](TW_UINT16 message) {
        if (message != MSG_XFERREADY)
            return;
        TW_PENDINGXFERS pending{};
        answers.push_back(app.Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending));
        answers.push_back(app.Disable());
        answers.push_back(app.Close());
        reader = sim::AttachOnly({.model = "DOV8210"});
        answers.push_back(app.Open());
    });
    ASSERT_TRUE(answering.calledBack());
    Require(app.Enable());
    EXPECT_THAT(answers, testing::Each(kSuccess));
    EXPECT_EQ(app.Current(CAP_DEVICEONLINE), 1);
    EXPECT_NEAR(app.Current(ICAP_PHYSICALWIDTH), 21 / 2.54, 1e-4);
    Require(app.Close());
}

TEST_F(OpenSource, HasNoDialogOnLinux) {
    EXPECT_EQ(app.Enable(/*showDialog=*/true), Failure(TWCC_OPERATIONERROR));
    EXPECT_EQ(app.Close(), kSuccess);
}

TEST_F(ReaderTest, AnApplicationMayExitInTheMiddleOfABatch) {
    reader.loadSamples(50);
    const auto scanAndExit = [] {
        TwainApplication app;
        Require(app.Open());
        Require(app.Enable());
        std::exit(0);
    };
    EXPECT_EXIT(scanAndExit(), testing::ExitedWithCode(0), "^$");
}

TEST_F(ReaderTest, ASourceThatIsUnloadedWhileOpenClosesItsReader) {
    {
        TwainApplication app;
        TW_IDENTITY source{};
        Require(app.Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source));
        ASSERT_NE(reader.openHandles(), 0);
    }
    EXPECT_EQ(reader.openHandles(), 0);
    EXPECT_FALSE(platform::Module::FindLoaded("dov_ds.ds"));
}

} // namespace
} // namespace dov::test
