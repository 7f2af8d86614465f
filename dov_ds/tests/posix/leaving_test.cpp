// What only Linux has: no dialog, threads that outlive the start of an exit or an unloading, and
// the stand-in source manager, which can call the application back at once.
#include <cstdlib>
#include <functional>

#include "source_fixture.h"

namespace dov::test {
namespace {

// While it lives, the source manager hands each of the source's messages to `answer` from within
// the source's call, where the application may answer with any triplet. `answer` must not throw.
class AnswersAtOnce {
public:
    explicit AnswersAtOnce(std::function<void(TW_UINT16)> answer) : answer_(std::move(answer)) {
        if (choose_ == nullptr)
            throw std::runtime_error("the source manager always queues its messages");
        choose_(&Answer, this);
    }
    AnswersAtOnce(const AnswersAtOnce&) = delete;
    AnswersAtOnce& operator=(const AnswersAtOnce&) = delete;
    ~AnswersAtOnce() { choose_(nullptr, nullptr); }

private:
    using Proc = void (*)(TW_UINT16, void*);
    static void Answer(TW_UINT16 message, void* self) {
        static_cast<AnswersAtOnce*>(self)->answer_(message);
    }

    platform::Module manager_ = platform::LoadSourceManager();
    void (*choose_)(Proc, void*) = manager_.Symbol<void (*)(Proc, void*)>("DSM_AnswerAtOnce");
    std::function<void(TW_UINT16)> answer_;
};

// A jam's device event leaves from the state of the triplet that met the jam: the application may
// ask there about the image that it has, or leave the source altogether.
TEST_F(ReaderTest, AnApplicationCalledBackAtOnceByAJamMayAskOrLeave) {
    const struct {
        int sheetsBeforeTheJam;
        bool leaves;
        const char* logShows;
    } cases[] = {
        {0, true, "DAT_USERINTERFACE MSG_ENABLEDS LOADED_3"},
        {1, false, "DAT_PENDINGXFERS MSG_ENDXFER TWCC_PAPERJAM ENABLED_5"},
        {1, true, "DAT_PENDINGXFERS MSG_ENDXFER TWCC_PAPERJAM LOADED_3"},
    };
    Operator cancels;
    for (const auto& one : cases) {
        TwainApplication app("[DEBUG]\nLEVEL=1");
        Require(app.Open());
        Require(app.Set(CAP_DEVICEEVENT, Array(TWTY_UINT16, {TWDE_PAPERJAM})));
        reader.loadSamples(one.sheetsBeforeTheJam);
        reader.load(sim::SampleSheet(2), sim::Mishap::Jam);

        std::vector<TW_UINT16> messages;
        std::vector<Outcome> answers;
        const AnswersAtOnce answering([&](TW_UINT16 message) {
            messages.push_back(message);
            if (message != MSG_DEVICEEVENT)
                return;
            TW_PENDINGXFERS pending{};
            TW_IMAGEINFO info{};
            if (one.sheetsBeforeTheJam > 0)
                answers.push_back(app.Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info));
            if (!one.leaves)
                return;
            if (one.sheetsBeforeTheJam > 0)
                answers.push_back(app.Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending));
            answers.push_back(app.Disable());
            answers.push_back(app.Close());
        });
        Require(app.Enable());
        if (one.sheetsBeforeTheJam > 0) {
            TW_HANDLE image = nullptr;
            Require(app.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image), kTransferDone);
            platform::FreeGlobal(image);
            EXPECT_EQ(app.Pending(MSG_ENDXFER), 0);
        }

        // Nothing is sent after the application has left.
        const std::vector<TW_UINT16> sent{MSG_XFERREADY, MSG_DEVICEEVENT};
        EXPECT_EQ(messages, one.sheetsBeforeTheJam > 0 ? sent : std::vector{sent.back()})
            << one.logShows;
        EXPECT_THAT(answers, testing::Each(kSuccess)) << one.logShows;
        EXPECT_THAT(TripletsInLog(), testing::Contains(one.logShows));
    }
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
