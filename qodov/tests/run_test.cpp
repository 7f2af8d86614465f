/*
 * Whole runs of the machine are driven here against a simulated reader, and both ends are checked.
 * A test opens the machine, loads sheets that may carry a mishap, and runs a Batch, whose
 * callbacks record what the application was told. It then compares that record with what the
 * simulator saw: sheets left, sheets pocketed, commands exchanged. The reader and the machine are
 * shared by the runs within a test, so hopper contents, parameters and the running document index
 * carry over from one run to the next unless a test resets them.
 */
#include "fixture.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace dov::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// What a run returns when a document in it failed; the reason itself is reported with that
// document. A jam for which the reader gives no reason has this same code as its own.
constexpr QODOV_ERROR kDocumentFailed = QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR;
constexpr QODOV_ERROR kRefused = QD_ERR__BAD_VALUE__INVALID_CALLBACK_RETURN_VALUE;

using Running = Scanning;

// Trace: two sheets take 0 and 1, the next 2, then 3 and 4 with two of four sheets left. Naming
// 100 as the first index uses one of those, and the last run counts on from there to 101. A count
// of 0 means until the hopper is empty, and a count of 5 with one sheet loaded still ends without
// an error.
TEST_F(Running, UsesNoIndexTwiceUnlessToldTo) {
    Open();
    const auto indices = [this](int loaded, uint32_t count, std::optional<uint32_t> first = {}) {
        reader.loadSamples(loaded);
        Batch batch{.firstIndex = first};
        EXPECT_OK(batch.Run(machine, count));
        EXPECT_EQ(batch.done, batch.documents.size());
        EXPECT_EQ(batch.doneAtRunEnd, batch.done);
        return batch.indices();
    };
    EXPECT_THAT(indices(0, 0), ElementsAre());
    EXPECT_THAT(indices(2, 0), ElementsAre(0, 1));
    EXPECT_THAT(indices(1, 5), ElementsAre(2));
    EXPECT_THAT(indices(4, 2), ElementsAre(3, 4));
    EXPECT_EQ(reader.sheetsInHopper(), 2);
    EXPECT_THAT(indices(0, 1, 100), ElementsAre(100));
    EXPECT_THAT(indices(0, 0), ElementsAre(101));
}

TEST_F(Running, IgnoresTheUserValueOfFirstVersionOptions) {
    Open();
    reader.loadSamples(1);
    QODOV_RUN_OPTS options{.version = 1, .user = this};
    // The answer carries the check: a pointer that is not null would make the callback refuse its
    // document, and the run would no longer return OK.
    options.on_doc_started = [](uint32_t, void** user, const QODOV_DOC_STARTED_INFO*) {
        return QODOV_BOOL{*user == nullptr};
    };
    EXPECT_OK(QoDov_Run(machine, 0, nullptr, &options));
}

TEST_F(Running, TheMachineIsBusyFromTheFirstCallbackToTheLast) {
    Open();
    reader.loadSamples(2);
    Batch batch;
    // Runs inside each callback, so every call below reaches a machine that is in the middle of a
    // run. The name of the callback is added to a failure to tell which one let a call through.
    batch.answer = [this](const std::string& call, uint32_t) {
        constexpr QODOV_ERROR busy = QD_ERR__MACHINE_FAILURE__INCOMPATIBLE_MACHINE_STATE;
        int32_t min = 0;
        int32_t max = 0;
        EXPECT_EQ(QoDov_SetParam(machine, QD_PAR__POCKET, 2), busy) << call;
        EXPECT_EQ(QoDov_GetParam(machine, QD_PAR__POCKET, &min), busy) << call;
        EXPECT_EQ(QoDov_Run(machine, 1, nullptr, nullptr), busy) << call;
        EXPECT_EQ(QoDov_Close(machine), busy) << call;
        // The exception: asking for a parameter's range is answered even during a run.
        EXPECT_OK(QoDov_GetAllowedParamRange(machine, QD_PAR__POCKET, &min, &max)) << call;
        return true;
    };
    EXPECT_OK(batch.Run(machine));
    EXPECT_EQ(batch.done, 2U);
}

// One way for a callback to misbehave on the second of three documents. The string calls lists, in
// order, the callbacks that this document should still receive; error is OK where the refusal is
// no failure; done is the count for the whole run.
struct CallbackCase {
    const char* call;
    bool throws;
    QODOV_ERROR error;
    const char* calls;
    uint32_t done;
};

class CallbackTrouble : public Scanning {
protected:
    // Runs three sheets for each case, indexed from 0 so that the second document is always index
    // 1. The hopper is emptied first because a case may stop the run with sheets still in it.
    void ExpectOnlyTheSecondDocumentToFail(std::initializer_list<CallbackCase> cases) {
        Open();
        for (const CallbackCase& c : cases) {
            SCOPED_TRACE(c.call);
            reader.emptyHopper();
            reader.loadSamples(3);
            Batch batch{.firstIndex = 0};
            batch.answer = [&c](const std::string& call, uint32_t index) {
                // A throwing case throws from the error callback as well, so a second exception
                // while the first is being reported must not change the outcome.
                if (c.throws && index == 1 && (call == c.call || call == "error"))
                    throw std::runtime_error("from the application");
                return index != 1 || call != c.call;
            };
            EXPECT_EQ(batch.Run(machine), c.error != QD_ERR__OK ? kDocumentFailed : QD_ERR__OK);
            // The failure must be listed once and for index 1 alone, even when it arises in the
            // ended callback, which is too late for an error callback to follow.
            EXPECT_EQ(batch.errors, (c.error != QD_ERR__OK ? Errors{{c.error, 1}} : Errors{}));
            EXPECT_EQ(batch.documents[1].calls, c.calls);
            EXPECT_EQ(batch.done, c.done);
            // Even a document that failed must have left the paper path.
            EXPECT_EQ(reader.documentsHeld(), 0);
        }
    }
};

TEST_F(CallbackTrouble, ACallbackThatRefusesFailsOnlyItsOwnDocument) {
    // Refusing at the start costs the document all its readings, and the third document gets no
    // result either, hence 1 done. Refusing the codelines is no error and the document goes on as
    // usual. A refused result still counts as done.
    ExpectOnlyTheSecondDocumentToFail({
        {"started", false, kRefused, "started error ended", 1},
        {"codelines", false, QD_ERR__OK, "started codelines barcodes images result ended", 3},
        {"result", false, kRefused, "started codelines barcodes images result error ended", 3},
        {"ended", false, kRefused, "started codelines barcodes images result ended", 3},
    });

    // Here every callback refuses, and the run returns the refusal itself instead of the code for
    // a failed document. Reading a parameter afterwards shows that the machine is no longer busy.
    Batch batch{.answer = [](const std::string&, uint32_t) { return false; }};
    EXPECT_EQ(batch.Run(machine), kRefused);
    EXPECT_EQ(Get(QD_PAR__POCKET), 1);
}

TEST_F(CallbackTrouble, ACallbackThatThrowsFailsOnlyItsOwnDocument) {
    if (sizeof(void*) == 4)
        GTEST_SKIP() << "on 32-bit Windows each module's runtime unwinds only its own frames, so "
                        "an exception that this program throws cannot pass through the library";
    // After the throw at the barcodes, the images and the result are skipped for that document
    // only, so 2 are done. A throw from the ended callback comes after the result, so all 3 are.
    ExpectOnlyTheSecondDocumentToFail({
        {"barcodes", true, QD_ERR__SW_BUG__SYSTEM_EXCEPTION,
         "started codelines barcodes error ended", 2},
        {"ended", true, QD_ERR__SW_BUG__SYSTEM_EXCEPTION,
         "started codelines barcodes images result ended", 3},
    });
}

TEST_F(Running, FeedingPausesWhileTheApplicationIsBehind) {
    Open();
    reader.loadSamples(12);
    // Atomic because result callbacks wait here at the same time, on different threads.
    std::atomic<int> waiting = 0;
    std::atomic<bool> released = false;
    Batch batch;
    batch.answer = [&](const std::string& call, uint32_t) {
        // The eighth result to arrive does the check while the other seven are blocked. The pause
        // gives the feeder time to take a ninth sheet if it were going to; 12 - 8 = 4 must remain.
        // The test relies on eight results waiting at once: with fewer, nothing would set released
        // and the run would not end.
        if (call == "result" && ++waiting == 8) {
            std::this_thread::sleep_for(300ms);
            EXPECT_EQ(reader.sheetsInHopper(), 4);
            released = true;
            released.notify_all();
        }
        if (call == "result")
            released.wait(false);
        return true;
    };
    EXPECT_OK(batch.Run(machine));
    EXPECT_EQ(batch.done, 12U);
}

TEST_F(Running, ReadsTheReadersCodelines) {
    Open();
    SetAll(QD_PAR__MICR_FONT, {QD_CF__CMC7, QD_CF__E13B});
    SetAll(QD_PAR__OCR_FONT, {QD_CF__OCRB});
    Set({{QD_PAR__MICR_ENABLED, 1}, {QD_PAR__OCR_ENABLED, 1}});
    // What the recurring replies below should yield. The first character of each part picks the
    // font and is not text, and a run of spaces shrinks to one, so "b98  7" reads as "98 7".
    const SeenText magnetic{QD_CS__MICR, QD_CF__E13B, "12?<4"};
    const SeenText optical{QD_CS__OCR, QD_CF__OCRB, "98 7"};
    // A tab parts the magnetic line from the optical one. In the first case the CMC7 symbols are
    // translated: "#1+2-" becomes ">1<2;" and "3<4>" becomes "3=4:". When only the best line is
    // wanted, the optical one wins unless it holds a "?"; then the magnetic one is taken, even
    // with a "?" of its own, but not if it is empty.
    const struct {
        std::string sent;
        QODOV_CODELINE_SELECTION selection;
        std::vector<SeenText> codelines;
    } cases[] = {
        {"C #1+2-   3<4>  ", QD_CS__ALL, {{QD_CS__MICR, QD_CF__CMC7, " >1<2; 3=4: "}}},
        {"E12?<4\tb98  7", QD_CS__ALL, {magnetic, optical}},
        {"E12?<4\tb98  7", QD_CS__BEST_ONLY, {optical}},
        {"E12?<4\tb9?", QD_CS__BEST_ONLY, {magnetic}},
        {"E\to98 7", QD_CS__ALL, {{QD_CS__MICR, QD_CF__UNKNOWN, ""}, optical}},
        {"E\tb9?", QD_CS__BEST_ONLY, {{QD_CS__OCR, QD_CF__OCRB, "9?"}}},
        {"-\tfAB1  2", QD_CS__ALL, {{QD_CS__OCR, QD_CF__OCRB_ALPHA, "AB1 2"}}},
        {"-\td12", QD_CS__BEST_ONLY, {}},
    };
    for (const auto& c : cases) {
        Set({{QD_PAR__CODELINE_SELECTION, c.selection}});
        // Replaces the reader's reply to this one command, so the text under test goes through the
        // same path as a real reading.
        reader.setTap([&c](const sim::Exchange& command, sim::Bytes& reply) {
            if (command.cmd == 0x94 && command.arg == 0x10)
                reply.assign(c.sent.begin(), c.sent.end());
        });
        reader.loadSamples(1);
        Batch batch{.firstIndex = 0};
        EXPECT_OK(batch.Run(machine));
        EXPECT_EQ(batch.documents[0].codelines, c.codelines) << c.sent;
    }
    // The tap refers to the local cases, so it must not stay in the reader after the test.
    reader.setTap({});
}

// Sample N is endorsed with its codeline's tail and goes to pocket 1 + N % 3.
Batch SortingBatch() {
    return {.onCodelines = [](const QODOV_CODELINE* codelines, QODOV_CODELINE_REPLY& reply) {
        // The first codeline alone identifies the sample, so this batch suits only runs in which
        // each document has one. If no sample matches, the reply stays as it was.
        for (int number = 1; number <= 5; ++number)
            if (codelines[0].text == sim::SampleCodeline(number)) {
                // Samples 1, 2 and 3 go to pockets 2, 3 and 1, so no sample lands in the pocket of
                // its own number.
                reply.pocket = 1 + number % 3;
                std::snprintf(reply.printer_string, sizeof reply.printer_string, "PAID %d", number);
            }
    }};
}

TEST_F(Running, EndorsesAndPocketsEachChequeFromItsCodeline) {
    // How much of the reply counts depends on where the cheque stops. Before the printer, both
    // text and pocket are still open; before the scanner, the text is used but the pocket stays at
    // the parameter's 2; without a stop, the parameters decide both.
    const struct {
        const char* model;
        QODOV_WORK_MODE mode;
        std::vector<sim::Pocketed> pocketed;
    } cases[] = {
        {"DOV7206",
         QD_WM__STOP_BEFORE_PRINTER,
         {{1, 2, "PAID 1"}, {2, 3, "PAID 2"}, {3, 1, "PAID 3"}}},
        {"DOV7211",
         QD_WM__STOP_BEFORE_PRINTER,
         {{1, 2, "PAID 1"}, {2, 3, "PAID 2"}, {3, 1, "PAID 3"}}},
        {"DOV7206",
         QD_WM__STOP_BEFORE_SCANNER,
         {{1, 2, "PAID 1"}, {2, 2, "PAID 2"}, {3, 2, "PAID 3"}}},
        {"DOV7206", QD_WM__NORMAL, {{1, 2, "ALL"}, {2, 2, "ALL"}, {3, 2, "ALL"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " in mode " << c.mode);
        OpenForCheques({.model = c.model});
        // Pocket 2 and the text "ALL" are the defaults that show through wherever the reply is not
        // used.
        Set({{QD_PAR__WORK_MODE, c.mode}, {QD_PAR__PRINTER_ENABLED, 1}, {QD_PAR__POCKET, 2}});
        EXPECT_OK(QoDov_SetParamStr(machine, QD_PAR__PRINTER_STRING, "ALL"));
        reader.loadSamples(3);
        Batch batch = SortingBatch();
        EXPECT_OK(batch.Run(machine));
        EXPECT_EQ(reader.pocketed(), c.pocketed);
        for (int number = 1; number <= 3; ++number)
            ExpectSample(batch.documents[number - 1], number);
    }
}

TEST_F(Running, APocketThatTheReaderLacksIsNeverSent) {
    OpenForCheques();
    Set({{QD_PAR__WORK_MODE, QD_WM__STOP_BEFORE_PRINTER}});
    // Pocket 4 is one more than the highest pocket sorted to above. 258 is 256 + 2: cut to one
    // byte it would pass for pocket 2, so the range has to be checked on the full value.
    for (const uint32_t pocket : {4U, 258U}) {
        reader.loadSamples(1);
        Batch batch{.firstIndex = 7};
        batch.onCodelines = [pocket](auto*, QODOV_CODELINE_REPLY& reply) { reply.pocket = pocket; };
        EXPECT_EQ(batch.Run(machine, 1), kDocumentFailed);
        EXPECT_EQ(batch.errors, (Errors{{QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR, 7}}));
    }
    // The sort command must not have gone out at all, not even with a corrected pocket.
    EXPECT_TRUE(reader.exchanges(0x91, 0x87).empty());
}

// A reader of two pockets sorts on its own: the reply's choice, even one that it lacks, neither
// reaches it nor holds the cheque in the path.
TEST_F(Running, AReaderOfTwoPocketsPassesOverThePocketChosen) {
    OpenForCheques({.model = "DOV6205AF"});
    Set({{QD_PAR__WORK_MODE, QD_WM__STOP_BEFORE_PRINTER}, {QD_PAR__POCKET, 2}});
    reader.loadSamples(3);
    Batch batch;
    batch.onCodelines = [](auto*, QODOV_CODELINE_REPLY& reply) { reply.pocket = 3; };
    EXPECT_OK(batch.Run(machine));
    EXPECT_EQ(batch.errors, Errors{});
    // Stops the test here if a document is absent, since the loop below reads all three.
    ASSERT_EQ(batch.done, 3U);
    for (int number = 1; number <= 3; ++number)
        ExpectSample(batch.documents[number - 1], number);
    EXPECT_EQ(reader.pocketed(), (std::vector<sim::Pocketed>{{1, 2, ""}, {2, 2, ""}, {3, 2, ""}}));
    EXPECT_TRUE(reader.exchanges(0x91, 0x87).empty());
}

TEST_P(OnBothKinds, ADoubleFeedLosesNoOtherDocumentAndTheNextRunWorks) {
    OpenForCheques({.model = GetParam()});
    Set({{QD_PAR__DOUBLE_FEED_ENABLED, 1}});
    reader.loadSamples(2);
    // The hopper now holds samples 1 and 2, the double-fed 3, then 4 and 5.
    reader.load(sim::SampleSheet(3), sim::Mishap::DoubleFeed);
    reader.loadSamples(2, 4);

    Batch first;
    EXPECT_EQ(first.Run(machine), kDocumentFailed);
    // Looks for the double feed among the errors instead of demanding it alone, so other entries
    // may stand beside it.
    EXPECT_THAT(first.errors,
                testing::Contains(std::pair(QD_ERR__TRANSPORT_FAILURE__DOUBLE_FEED, 2U)));
    EXPECT_EQ(first.done, 2U);
    ExpectSample(first.documents[0], 1);
    ExpectSample(first.documents[1], 2);
    EXPECT_EQ(first.documents[2].calls, "started error ended");
    EXPECT_TRUE(first.documents[2].ended.fed);
    EXPECT_EQ(first.documents[2].ended.error, QD_ERR__TRANSPORT_FAILURE__DOUBLE_FEED);
    // Index 3 had been given out before the run stopped, but no sheet was fed for it.
    EXPECT_FALSE(first.documents[3].ended.fed);

    Batch second;
    EXPECT_OK(second.Run(machine));
    // Index 3 is spent, so the two remaining sheets get 4 and 5, which here happen to equal their
    // sample numbers.
    ASSERT_THAT(second.indices(), ElementsAre(4, 5));
    ExpectSample(second.documents[4], 4);
    ExpectSample(second.documents[5], 5);
}

TEST_F(Running, ADoubleFeedOnlyMarksTheResultInWarningMode) {
    OpenForCheques();
    Set({{QD_PAR__DOUBLE_FEED_ENABLED, 1}, {QD_PAR__DOUBLE_FEED_MODE, QD_DFM__WARN}});
    reader.load(sim::SampleSheet(1), sim::Mishap::DoubleFeed);
    reader.loadSamples(1, 2);
    Batch batch;
    EXPECT_OK(batch.Run(machine));
    // In this mode the double feed shows only as this flag on the result; the sheet is read in
    // full and the one after it is not marked.
    EXPECT_TRUE(batch.documents[0].alreadyDone);
    EXPECT_FALSE(batch.documents[1].alreadyDone);
    ExpectSample(batch.documents[0], 1);
}

TEST_F(Running, NamesWhatWentWrongInThePaperPath) {
    // The same jam is reported differently depending on the error id: 0 leaves the general code, 3
    // names a pocket set too late. A sheet that is not picked is no error, merely a document that
    // ends unfed, and a full pocket is noticed before anything is fed.
    const struct {
        sim::Mishap mishap;
        uint8_t errorId;
        bool pocketFull;
        QODOV_ERROR error;
        bool fed;
    } cases[] = {
        {sim::Mishap::NoPick, 0, false, QD_ERR__OK, false},
        {sim::Mishap::Jam, 0, false, kDocumentFailed, true},
        {sim::Mishap::Jam, 3, false, QD_ERR__TRANSPORT_FAILURE__POCKET_SET_TOO_LATE, true},
        {sim::Mishap::Stall, 0, false, QD_ERR__TRANSPORT_FAILURE__TIMEOUT_EXPIRED, true},
        {sim::Mishap::None, 0, true, QD_ERR__TRANSPORT_FAILURE__POCKET_FULL, false},
    };
    Open();
    // Keeps the stalled sheet from holding up the test for the default timeout.
    Set({{QD_PAR__TRANSPORT_TIMEOUT, 200}});
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        sim::Sheet sheet = sim::SampleSheet(1);
        sheet.errorId = c.errorId;
        // A sheet that was never fed, as in the first case, would otherwise be taken by the next
        // one.
        reader.emptyHopper();
        reader.load(sheet, c.mishap);
        if (c.pocketFull)
            reader.fillPocket(1);
        Batch batch{.firstIndex = 0};
        EXPECT_EQ(batch.Run(machine, 1), c.error != QD_ERR__OK ? kDocumentFailed : QD_ERR__OK);
        EXPECT_EQ(batch.documents[0].calls,
                  c.error != QD_ERR__OK ? "started error ended" : "started ended");
        EXPECT_EQ(batch.documents[0].ended.error, c.error);
        EXPECT_EQ(batch.documents[0].ended.fed != 0, c.fed);
        EXPECT_EQ(batch.done, 0U);
        EXPECT_EQ(reader.documentsHeld(), 0);
    }
}

// A step whose device call fails takes the reason that the reader gives for the document, when it
// gives one, and its own code otherwise.
TEST_F(Running, ATransportStepFailsWithTheReadersReasonOrItsOwnCode) {
    constexpr QODOV_ERROR tooLate = QD_ERR__TRANSPORT_FAILURE__POCKET_SET_TOO_LATE;
    // Each row waits for one command and then spoils a transfer that follows it, which hits the
    // step named. In the last row the question about the reason fails too, so the general machine
    // error is expected whatever the sheet's error id.
    const struct {
        const char* step;
        uint8_t cmd, arg;  // the command before the step's own
        uint64_t transfer; // the step's transfer, counted from the end of that command
        uint64_t failures; // 2 also fails asking the reader for the reason
        QODOV_ERROR ownCode, withReason;
    } cases[] = {
        {"endorse", 0x94, 0x10, 2, 1, QD_ERR__MACHINE_FAILURE__PRINTER_SET_ERROR,
         QD_ERR__MACHINE_FAILURE__PRINTER_SET_ERROR},
        {"pocket", 0x93, 0x12, 1, 1, QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR,
         QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR},
        {"sort", 0x91, 0x87, 1, 1, QD_ERR__MACHINE_FAILURE__DOCUMENT_RESUME_ERROR, tooLate},
        {"free", 0x92, 0x12, 1, 1, QD_ERR__MACHINE_FAILURE__DOCUMENT_CLEAR_ERROR, tooLate},
        {"free", 0x92, 0x12, 1, 2, QD_ERR__MACHINE_FAILURE__GENERIC_MACHINE_ERROR,
         QD_ERR__MACHINE_FAILURE__GENERIC_MACHINE_ERROR},
    };
    OpenForCheques();
    Set({{QD_PAR__WORK_MODE, QD_WM__STOP_BEFORE_PRINTER}, {QD_PAR__PRINTER_ENABLED, 1}});
    for (const auto& c : cases)
        for (const uint8_t errorId : {0, 3}) {
            // The id is widened to int because a uint8_t would be printed as a character.
            SCOPED_TRACE(testing::Message() << c.step << ", error id " << int{errorId});
            sim::Sheet sheet = sim::SampleSheet(1);
            sheet.errorId = errorId;
            reader.load(sheet);
            bool spoiled = false;
            reader.setTap([&](const sim::Exchange& command, sim::Bytes&) {
                // Only the first match arms the fault, so a repeat of the command in the same run
                // cannot spoil a second step.
                if (!spoiled && command.cmd == c.cmd && command.arg == c.arg && command.ext != 0) {
                    spoiled = true;
                    reader.spoilTransfer(c.transfer, sim::TransferFault::Fail, c.failures);
                }
            });
            Batch batch{.firstIndex = 0};
            // Sets both a pocket and a text, so that the endorse and pocket steps have something
            // to send.
            batch.onCodelines = [](auto*, QODOV_CODELINE_REPLY& reply) {
                reply.pocket = 2;
                std::snprintf(reply.printer_string, sizeof reply.printer_string, "PAID");
            };
            EXPECT_EQ(batch.Run(machine, 1), kDocumentFailed);
            // The tap holds references to locals of this pass and has to go before they do.
            reader.setTap({});
            const QODOV_ERROR expected = errorId != 0 ? c.withReason : c.ownCode;
            EXPECT_EQ(batch.errors, (Errors{{expected, 0}}));
            EXPECT_EQ(batch.documents[0].ended.error, expected);
            EXPECT_EQ(reader.documentsHeld(), 0);
        }
}

TEST_F(Running, TheMachineIsIdleAgainAfterAFailedReset) {
    OpenForCheques();
    reader.loadSamples(1);
    // The first transfer of the run fails, which is part of the reset, so no sheet has moved. The
    // second run therefore finds sample 1 still in the hopper and gives it index 0.
    reader.spoilTransfer(1);
    EXPECT_EQ(QoDov_Run(machine, 0, nullptr, nullptr), QD_ERR__MACHINE_FAILURE__RESET_ERROR);
    Batch batch;
    EXPECT_OK(batch.Run(machine));
    ExpectSample(batch.documents[0], 1);
}

} // namespace
} // namespace dov::test
