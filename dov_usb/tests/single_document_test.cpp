// One document at a time: its start, codeline, sorting and end.
#include "scanning_fixture.h"
#include "wire.h"

namespace dov::test {
namespace {

using sim::Mishap;
using testing::ElementsAre;

class SingleDocument : public ScanningTest {
protected:
    struct Codeline {
        DOV_RESULT result;
        std::string text;
    };

    // room goes in as the size of the buffer and comes back as the length of the text. The buffer
    // is filled with x, so the text ends in the right place only if the call has terminated it.
    static Codeline ReceiveCodeline(uint8_t id, uint32_t room = DOV_CODELINE_SIZE) {
        std::vector<char> text(room, 'x');
        const DOV_RESULT result = DOV_ReceiveCodeline(kHandle, id, text.data(), &room);
        // Also without a codeline: a size left as it was would make the rest of the buffer pass
        // for its text.
        EXPECT_EQ(room, std::string(text.data()).size());
        return {result, text.data()};
    }

    // A run starts only with an empty document list.
    static bool ListIsEmpty() {
        // The probe is a real attempt at a run: DOV_ERR_INTERNAL means that a record is still
        // listed, and any other result, even a failure, counts as empty. On an empty list it can
        // feed paper, so load enough sheets for what follows.
        uint32_t handled = 0;
        return DOV_AutoDocHandle(kHandle, 1, 1, DOV_FMT_RAW, "", 1, &handled) != DOV_ERR_INTERNAL;
    }
};

TEST_F(SingleDocument, AsksTheRegistersThatTheFirmwareHas) {
    // The lists are compared whole, so the order of the exchanges counts too. At level 117
    // registers 12 and 88 are read at the start in place of 40, and register 12 is read twice
    // where level 134 reads 42, 41 and 43.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {134,
         {"92 11 00 12", "90 10 00 0", "92 40 00 16", "92 81 00 16", "92 72 01 32", "92 42 01 16",
          "92 41 01 16", "92 43 01 16", "94 10 01 1024", "92 12 01 16", "90 20 01 0"}},
        {117,
         {"92 11 00 12", "90 10 00 0", "92 12 00 16", "92 88 00 4", "92 81 00 16", "92 72 01 32",
          "92 12 01 16", "92 12 01 16", "94 10 01 1024", "92 12 01 16", "90 20 01 0"}},
    };
    for (const auto& [level, headers] : cases) {
        OpenWith(1, {.firmwareLevel = level});
        const uint8_t id = Feed();
        EXPECT_EQ(ReceiveCodeline(id).text, "E" + sim::SampleCodeline(1));
        EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
        EXPECT_EQ(TakeHeaders(reader), headers);
        EXPECT_EQ(DOV_DocFree(kHandle, id), DOV_ERR_INTERNAL);
    }
}

TEST_F(SingleDocument, AStartThatFeedsNothingLeavesNoRecord) {
    OpenWith(0);
    uint8_t id = 0;
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, nullptr), 101);
    EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(DOV_DocStart(&id, 0, 1000), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(ListIsEmpty());
}

TEST_F(SingleDocument, AMishapGivesItsCodeAndAnIdToFree) {
    // Setting 6 reports a double feed as DOV_ERR_DOUBLE_FEED, and setting 1 reports the same
    // mishap as DOV_ERR_DOC_DONE. NoPick gives the code of an empty hopper, but here a record
    // exists and its id can be freed; after an empty hopper the id is 0 and no record is left.
    const struct {
        Mishap mishap;
        uint8_t doubleFeed;
        DOV_RESULT result;
    } cases[] = {
        {Mishap::Jam, 6, DOV_ERR_READER_1},
        {Mishap::DoubleFeed, 6, DOV_ERR_DOUBLE_FEED},
        {Mishap::DoubleFeed, 1, DOV_ERR_DOC_DONE},
        {Mishap::NoPick, 6, DOV_ERR_NO_DOCUMENT},
    };
    for (const auto& [mishap, doubleFeed, result] : cases) {
        OpenWith(0);
        SetWorkMode(1, doubleFeed);
        reader.load(sim::SampleSheet(1), mishap);
        uint8_t id = 0;
        EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), result);
        EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
        EXPECT_EQ(reader.documentsHeld(), 0);
    }
}

TEST_F(SingleDocument, AFullPocketComesFirstOnASorterAndLastOnASmallReader) {
    // On DOV7211 the full pocket is reported even with an empty hopper; on DOV7206 the missing
    // document wins, and the pocket shows only when there is a cheque. Pocket 11 is reported with
    // the code of pocket 7, and DOV6205AF feeds despite its full pocket 2.
    const struct {
        const char* model;
        int pocket;
        int cheques;
        DOV_RESULT result;
    } cases[] = {
        {"DOV7206", 3, 1, DOV_ERR_POCKET_3}, {"DOV7206", 3, 0, DOV_ERR_NO_DOCUMENT},
        {"DOV7211", 5, 0, DOV_ERR_POCKET_5}, {"DOV7211", 11, 1, DOV_ERR_POCKET_7},
        {"DOV6205AF", 2, 1, DOV_ERR_OK},
    };
    for (const auto& [model, pocket, cheques, result] : cases) {
        OpenWith(cheques, {.model = model});
        reader.fillPocket(pocket);
        uint8_t id = 0;
        EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), result) << model << ", pocket " << pocket;
    }
}

TEST_F(SingleDocument, SeveralCanBeStartedBeforeTheFirstIsRead) {
    for (const int level : {134, 122}) {
        OpenWith(3, {.firmwareLevel = level, .rate = 600});
        // The settings that count are those at the start, also when it waits for the reader.
        ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 0, 0), 0);
        uint8_t ids[3] = {};
        ASSERT_EQ(DOV_DocStart(&ids[0], DOV_START_AT_ONCE, 60000), 0);
        // Changes the decode setting after the first start: cheque 1 keeps the setting it was
        // started with and has an empty codeline, while cheques 2 and 3 are read with the new one.
        ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 2, 0, 0), 0);
        ASSERT_EQ(DOV_DocStart(&ids[1], 0, 60000), 0);
        ASSERT_EQ(DOV_DocStart(&ids[2], 0, 60000), 0);

        for (const int cheque : {3, 1, 2}) {
            const uint8_t id = ids[cheque - 1];
            ASSERT_EQ(DOV_DocWaitFeed(id), 0);
            EXPECT_EQ(ReceiveCodeline(id).text,
                      cheque == 1 ? "" : "E" + sim::SampleCodeline(cheque));
            ExpectPage(ReceivePicture(id, DOV_SEL_FRONT), cheque, sim::Side::Front);
            EXPECT_EQ(DOV_DocFreeEx(kHandle, id, 2), 102);
            // Below level 123 the early free is refused with -17. The plain free after it succeeds
            // at both levels, so the record outlives this call either way.
            EXPECT_EQ(DOV_DocFreeEx(kHandle, id, DOV_FREE_EARLY), level < 123 ? -17 : 0);
            EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
        }
    }
}

TEST_F(SingleDocument, EachWaitOfASplitStartEndsWithItsOwnCode) {
    OpenWith(0);
    reader.load(sim::SampleSheet(1), Mishap::Stall);
    reader.loadSamples(2, 2);
    uint8_t id = 0;
    EXPECT_EQ(DOV_DocWaitFeed(0), 100);
    ASSERT_EQ(DOV_DocStart(&id, 0, 200), 0);
    EXPECT_EQ(DOV_DocWaitFeed(id), DOV_ERR_FEED_TIMEOUT);
    // An immediate start does not wait and gives DOV_ERR_PATH_BUSY after the stalled sheet. The
    // reset has to come before the next part can start a document.
    EXPECT_EQ(DOV_DocStart(&id, DOV_START_AT_ONCE, 200), DOV_ERR_PATH_BUSY);
    ASSERT_EQ(DOV_Reset(kHandle, DOV_RESET_DOCUMENTS), 0);

    SetWorkMode(4); // the reader holds the document, and so is not ready
    ASSERT_EQ(DOV_DocStart(&id, 0, 200), 0);
    ASSERT_EQ(DOV_DocWaitFeed(id), 0);
    uint8_t next = 0;
    EXPECT_EQ(DOV_DocStart(&next, 0, 200), DOV_ERR_FEED_TIMEOUT);
    EXPECT_EQ(DOV_DocFree(kHandle, id), DOV_ERR_EJECT);
    ASSERT_EQ(DOV_Reset(kHandle, DOV_RESET_DOCUMENTS), 0);

    Answer(reader, 0x92, 0x40, Block(16));
    EXPECT_EQ(DOV_DocStart(&next, 0, 200), DOV_ERR_FEEDER_TIMEOUT);
}

TEST_F(SingleDocument, AHeldDocumentIsEndorsedAndSorted) {
    OpenWith(1);
    // Mode 4 keeps the document in the reader, so the text and the pocket can still be given for
    // its id; both have to come before DOV_SortDocument.
    SetWorkMode(4);
    ASSERT_EQ(DOV_SetRegister_Printer(kHandle, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0), 0);
    const uint8_t id = Feed();
    ASSERT_EQ(DOV_SendData(kHandle, DOV_DATA_PRINTER1_TEXT, 0, "PAID", id), 0);
    ASSERT_EQ(DOV_SetRegister_DocPocket(kHandle, 3, id), 0);
    EXPECT_EQ(DOV_SortDocument(kHandle, id), 0);
    EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
    EXPECT_THAT(reader.pocketed(), ElementsAre(sim::Pocketed{1, 3, "PAID"}));
}

TEST_F(SingleDocument, TheCodelineComesWithAVerdict) {
    // In the second row a room of 4 holds E12 and the terminator; the question mark is cut off,
    // yet the result still reports rejects. An empty reading gives a dash, while asking for no
    // font gives an empty text and DOV_ERR_NO_CODELINE. Two readings are joined with a tab.
    const struct {
        const char *magnetic, *optical;
        uint8_t mode, micr, ocr;
        uint32_t room;
        DOV_RESULT result;
        const char* text;
    } cases[] = {
        {"C12345", "", 1, 3, 0, 100, DOV_ERR_OK, "C12345"},
        {"E12?45", "", 1, 3, 0, 4, DOV_ERR_CODELINE_REJECTS, "E12"},
        {"", "", 1, 3, 0, 100, DOV_ERR_CODELINE_EMPTY, "-"},
        {"E12345", "", 1, 0, 0, 100, DOV_ERR_NO_CODELINE, ""},
        {"E12345", "b678", 2, 2, 2, 100, DOV_ERR_OK, "E12345\tb678"},
        {"", "b678", 1, 0, 0x82, 100, DOV_ERR_OK, "b678"}, // out of a tagged record
    };
    OpenWith(0);
    for (const auto& [magnetic, optical, mode, micr, ocr, room, result, text] : cases) {
        ASSERT_EQ(DOV_SetRegister_Decode(kHandle, mode, micr, ocr, 0), 0);
        reader.load({.number = 1, .magnetic = magnetic, .optical = optical});
        const uint8_t id = Feed();
        const Codeline codeline = ReceiveCodeline(id, room);
        EXPECT_EQ(codeline.result, result) << text;
        EXPECT_EQ(codeline.text, text);
    }
}

TEST_F(SingleDocument, ACodelineThatFillsItsPageIsStillTerminated) {
    OpenWith(1);
    const uint8_t id = Feed();
    // The answer fills all 1024 bytes with no terminator. The last one is given up for it, so 1023
    // remain although the caller has room for 2000.
    Answer(reader, 0x94, 0x10, Bytes(1024, 'E'));
    EXPECT_EQ(ReceiveCodeline(id, 2000).text, std::string(1023, 'E'));
}

TEST_F(SingleDocument, MagneticSamplesAreDelivered) {
    OpenWith(1);
    Bytes samples(65536);
    auto size = static_cast<uint32_t>(samples.size());
    ASSERT_EQ(DOV_ReceiveMicrSamples(kHandle, Feed(), samples.data(), &size), 0);
    samples.resize(size);
    EXPECT_EQ(samples, reader.magneticSamples(1));
}

TEST_F(SingleDocument, ResetCloseAndOpenEachEmptyTheList) {
    OpenWith(6);
    Feed();
    Feed();
    EXPECT_FALSE(ListIsEmpty());
    ASSERT_EQ(DOV_Reset(kHandle, DOV_RESET_ERRORS), 0);
    EXPECT_FALSE(ListIsEmpty());
    ASSERT_EQ(DOV_Reset(kHandle, DOV_RESET_DOCUMENTS), 0);
    EXPECT_TRUE(ListIsEmpty());

    // Opening again drops the records even when the device was not closed first.
    for (const bool closes : {true, false}) {
        const uint8_t id = Feed();
        ASSERT_EQ(closes ? DOV_Close_Device(kHandle) : 0, 0);
        ASSERT_EQ(TryOpen(), 0);
        EXPECT_EQ(DOV_DocFree(kHandle, id), DOV_ERR_INTERNAL);
    }
}

class Badge : public ReaderTest {
protected:
    DOV_RESULT Receive() { return DOV_ReceiveBadgeData(kHandle, &badge); }
    DOV_BADGE_DATA badge{};
};

TEST_F(Badge, SaysWhyThereIsNone) {
    Open({.model = "DOV6205AF"});
    // DOV6205AF gives -1. The default model gives -3 until the fifth general value is set to 15,
    // then -2 while nothing has been swiped, and -3 again for the swipe marked false.
    EXPECT_EQ(Receive(), -1);
    Open();
    EXPECT_EQ(Receive(), -3);
    ASSERT_EQ(DOV_SetRegister_General(kHandle, 1, 1, 0, 0, 15, 0), 0);
    EXPECT_EQ(Receive(), -2);
    reader.swipeBadge({"1", "2", "3"}, false);
    EXPECT_EQ(Receive(), -3);
}

TEST_F(Badge, FillsTheTracksThatWereRead) {
    Open();
    ASSERT_EQ(DOV_SetRegister_General(kHandle, 1, 1, 0, 0, 15, 0), 0);
    reader.swipeBadge({"TELLER", "", std::string(600, '7')});
    EXPECT_EQ(Receive(), 0);
    EXPECT_STREQ(badge.track[0].text, "TELLER");
    EXPECT_EQ(badge.track[0].length, 6U);
    EXPECT_EQ(badge.track[1].length, 0U);
    EXPECT_EQ(badge.track[2].text, std::string(511, '7'));

    reader.swipeBadge({"1", "2", "3"});
    // T and a number choose the track, and a tab ends its text. T4 has no place and makes the
    // result -3, but track 2 is still delivered. Track 1 is empty again, so TELLER from the call
    // before was cleared.
    Answer(reader, 0x94, 0x40, BytesOf("T2kept\tT4no such track"));
    EXPECT_EQ(Receive(), -3);
    EXPECT_STREQ(badge.track[1].text, "kept");
    EXPECT_STREQ(badge.track[0].text, "");
}

} // namespace
} // namespace dov::test
