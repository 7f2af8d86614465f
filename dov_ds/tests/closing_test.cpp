// An application may leave the source from within the source's own messages, and its source
// manager then unloads the source while the source's code is still on the stack.
#include "source_fixture.h"

namespace dov::test {
namespace {

// What the source still has to do after the message must not need its code to be unmapped, nor
// its reader, nor its workers.
TEST_F(ReaderTest, TheSourceSurvivesBeingClosedFromWithinItsMessages) {
    const struct {
        int sheetsBeforeTheJam;
        bool jams;
        TW_UINT16 leaveAt;
        const char* logShows; // Where the manager calls back at once.
    } cases[] = {
        {1, false, MSG_XFERREADY, "DAT_USERINTERFACE MSG_ENABLEDS LOADED_3"},
        {1, true, MSG_DEVICEEVENT, "DAT_PENDINGXFERS MSG_ENDXFER TWCC_PAPERJAM LOADED_3"},
        {0, true, MSG_DEVICEEVENT, "DAT_USERINTERFACE MSG_ENABLEDS LOADED_3"},
    };
    Operator cancels;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.logShows);
        TwainApplication app("[DEBUG]\nLEVEL=1");
        Require(app.Open());
        Require(app.Set(CAP_DEVICEEVENT, Array(TWTY_UINT16, {TWDE_PAPERJAM})));
        reader.loadSamples(one.sheetsBeforeTheJam);
        if (one.jams)
            reader.load(sim::SampleSheet(2), sim::Mishap::Jam);

        std::vector<TW_UINT16> messages;
        std::vector<Outcome> answers;
        bool left = false;
        Answering answering(app, [&](TW_UINT16 message) {
            if (left)
                return;
            messages.push_back(message);
            if (message != one.leaveAt)
                return;
            // Count 0xFFFF is state 6 or 7, where an image waits.
            if (app.Pending(MSG_GET) != 0) {
                TW_PENDINGXFERS pending{};
                answers.push_back(app.Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending));
            }
            answers.push_back(app.Disable());
            answers.push_back(app.Close());
            left = true;
        });
        Require(app.Enable());
        answering.AnswerWaiting();
        if (one.leaveAt == MSG_DEVICEEVENT && one.sheetsBeforeTheJam > 0) {
            TW_HANDLE image = nullptr;
            Require(app.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image), kTransferDone);
            platform::FreeGlobal(image);
            EXPECT_EQ(app.Pending(MSG_ENDXFER), 0);
            answering.AnswerWaiting();
        }

        EXPECT_TRUE(left);
        EXPECT_THAT(answers, testing::Each(kSuccess));
        EXPECT_EQ(messages.back(), one.leaveAt);
        if (answering.calledBack()) {
            // Nothing is sent after the application has left.
            const std::vector<TW_UINT16> sent{MSG_XFERREADY, MSG_DEVICEEVENT};
            EXPECT_EQ(messages,
                      one.sheetsBeforeTheJam > 0 && one.jams ? sent : std::vector{one.leaveAt});
            EXPECT_THAT(TripletsInLog(), testing::Contains(one.logShows));
        }
        // The source that kept itself loaded holds nothing else.
        EXPECT_TRUE(Eventually([&] { return reader.openHandles() == 0; }));
        for (const char* library : {"dov_usb", "dov_img"})
            EXPECT_FALSE(platform::Module::FindLoaded(platform::LibraryFileName(library)))
                << library;
    }

    // A source that kept itself loaded lets go when a source manager holds it again, and opens as
    // if it had been unloaded: another model is welcome, and the documents are counted afresh.
    reader = sim::AttachOnly({.model = "DOV8210"});
    {
        TwainApplication app;
        Require(app.Open());
        EXPECT_EQ(app.Current(CAP_DEVICEONLINE), 1);
        EXPECT_NEAR(app.Current(ICAP_PHYSICALWIDTH), 21 / 2.54, 1e-4);
        TW_IMAGELAYOUT layout{};
        Require(app.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, &layout));
        EXPECT_EQ(layout.DocumentNumber, 1U);
        Require(app.Close());
    }
    EXPECT_FALSE(platform::Module::FindLoaded("dov_ds.ds"));
}

} // namespace
} // namespace dov::test
