// Jams, double feeds and a failing link. The operator presses Cancel.
#include "source_fixture.h"

namespace dov::test {
namespace {

class Trouble : public OpenSource {
protected:
    using OpenSource::OpenSource;
    Operator cancels;
};

class TroubleOnEachGeneration : public Trouble, public testing::WithParamInterface<std::string> {
protected:
    TroubleOnEachGeneration() : Trouble({.model = GetParam()}) {}
};

TEST_P(TroubleOnEachGeneration, WithTheFirstDocumentFailsTheTransferAndTheNextAcquisitionWorks) {
    const struct {
        sim::Mishap mishap;
        TW_UINT16 condition;
        int leftInHopper;
    } cases[] = {
        {sim::Mishap::Jam, TWCC_PAPERJAM, 0},
        {sim::Mishap::DoubleFeed, TWCC_PAPERDOUBLEFEED, 0},
        // The sheet that was not picked must not be fed by the next document's worker.
        {sim::Mishap::NoPick, TWCC_OPERATIONERROR, 1},
        // A sheet that never arrives is given up once the operator declines to wait.
        {sim::Mishap::Stall, TWCC_OPERATIONERROR, 0},
    };
    for (const auto& [mishap, condition, leftInHopper] : cases) {
        const size_t pocketed = reader.pocketed().size();
        reader.load(sim::SampleSheet(1), mishap);
        EXPECT_EQ(app.Enable(), kSuccess);
        EXPECT_THAT(app.Messages(), ElementsAre(MSG_XFERREADY));
        EXPECT_EQ(TransferNatively(), Failure(condition));
        EXPECT_EQ(app.Pending(MSG_ENDXFER), 0);
        Require(app.Disable());
        EXPECT_EQ(reader.sheetsInHopper(), leftInHopper);
        EXPECT_EQ(reader.pocketed().size(), pocketed);

        reader.emptyHopper();
        reader.loadSamples(2, 2);
        EXPECT_EQ(PagesOf(Scan(app)), "2F 3F");
    }
}

INSTANTIATE_TEST_SUITE_P(, TroubleOnEachGeneration, testing::Values("DOV7206", "DOV7210"));

TEST_F(Trouble, AJamEndsTheBatchOnlyAfterEveryEarlierSide) {
    app.Choose(CAP_DUPLEXENABLED, 1);
    reader.loadSamples(2);
    reader.load(sim::SampleSheet(3), sim::Mishap::Jam);
    reader.loadSamples(1, 4);
    EXPECT_EQ(PagesOf(Scan(app)), "1F 1R 2F 2R");
    EXPECT_EQ(app.Status(), TWCC_PAPERJAM);
    EXPECT_EQ(PagesOf(Scan(app)), "4F 4R");
    EXPECT_EQ(app.Status(), TWCC_SUCCESS);
}

TEST_F(Trouble, SixteenJamsAreKeptAsDeviceEvents) {
    Require(app.Set(CAP_DEVICEEVENT, Array(TWTY_UINT16, {TWDE_PAPERJAM})));
    for (int jam = 1; jam <= 17; ++jam) {
        reader.load(sim::SampleSheet(jam), sim::Mishap::Jam);
        Require(app.Enable());
        const std::vector<TW_UINT16> both{MSG_DEVICEEVENT, MSG_XFERREADY};
        EXPECT_EQ(app.Messages(), jam <= 16 ? both : std::vector{both.back()});
        app.Abandon();
    }
    for (int jam = 1; jam <= 17; ++jam) {
        TW_DEVICEEVENT event{};
        EXPECT_EQ(app.Call(DG_CONTROL, DAT_DEVICEEVENT, MSG_GET, &event),
                  jam <= 16 ? kSuccess : Failure(TWCC_SEQERROR));
        EXPECT_EQ(+event.Event, jam <= 16 ? TWDE_PAPERJAM : 0U);
    }
}

// A jam that MSG_ENDXFER meets is announced while the source is still in state 6, where it can
// tell an application that is called back at once about the image that it has.
TEST_F(ReaderTest, AJamAtTheEndOfATransferIsAnnouncedBeforeTheStateFalls) {
    Operator cancels;
    TwainApplication app("[DEBUG]\nLEVEL=1");
    Require(app.Open());
    Require(app.Set(CAP_DEVICEEVENT, Array(TWTY_UINT16, {TWDE_PAPERJAM})));
    reader.loadSamples(1);
    reader.load(sim::SampleSheet(2), sim::Mishap::Jam);
    Require(app.Enable());
    TW_HANDLE image = nullptr;
    Require(app.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image), kTransferDone);
    platform::FreeGlobal(image);
    EXPECT_EQ(app.Pending(MSG_ENDXFER), 0);
    EXPECT_THAT(app.Messages(), ElementsAre(MSG_XFERREADY, MSG_DEVICEEVENT));
    EXPECT_EQ(app.Status(), TWCC_PAPERJAM);
    EXPECT_THAT(TripletsInLog(),
                testing::IsSupersetOf({"DAT_PENDINGXFERS MSG_ENDXFER TWCC_PAPERJAM ENABLED_5",
                                       "DAT_NULL MSG_DEVICEEVENT XFERREADY_6"}));
}

TEST_F(Trouble, ImagesAlreadyReadSurviveAnUnpluggedReader) {
    reader.loadSamples(6);
    Require(app.Enable());
    ASSERT_TRUE(
        Eventually([&] { return reader.pocketed().size() >= 4 && reader.documentsHeld() == 0; }));
    reader.unplug();
    // Asking must not close the reader under the workers.
    EXPECT_EQ(app.Current(CAP_DEVICEONLINE), 0);

    std::vector<ScannedSide> sides;
    TransferEach(app, TWSX_MEMORY, [&](ScannedSide side) { sides.push_back(std::move(side)); });
    EXPECT_EQ(PagesOf(sides), "1F 2F 3F 4F");
    EXPECT_EQ(app.Status(), TWCC_OPERATIONERROR);
    Require(app.Disable());
    Require(app.Close());

    reader.plugIn();
    Require(app.Open());
    app.Messages();
    EXPECT_EQ(PagesOf(Scan(app)), "5F 6F");
}

TEST_F(ReaderTest, AnAcquisitionThatCannotBeAnnouncedIsStopped) {
    reader.loadSamples(20);
    TwainApplication app;
    // Opened behind the source manager's back, which therefore refuses the source's message.
    TW_IDENTITY source{.Id = 77};
    Require(app.Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source));
    EXPECT_EQ(app.Enable(), Failure(TWCC_OPERATIONERROR));
    EXPECT_EQ(reader.documentsHeld(), 0);
    EXPECT_EQ(app.Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source), kSuccess);
}

} // namespace
} // namespace dov::test
