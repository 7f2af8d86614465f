// DOV_AutoDocHandleEx.
#include "scanning_fixture.h"

#include <atomic>
#include <chrono>
#include <set>

namespace dov::test {
namespace {

using sim::Mishap;
using sim::Pocketed;

class ChainedRun : public ScanningTest {
protected:
    // A count of 0 sets no limit, so the run goes on until the hopper gives no more. Files get the
    // prefix "c" and are numbered from 1. `extra` goes in by address, so a test fills it before
    // the call, and `started` is read after it.
    DOV_RESULT Scan(uint32_t count = 0, uint32_t options = kBothSides,
                    uint8_t format = DOV_FMT_BMP) {
        return DOV_AutoDocHandleEx(kHandle, count, options, format, "c", 1, &started, &extra);
    }

    DOV_AUTO_EX_OPTIONS extra{};
    // No test expects 99, so a call that leaves the count unwritten is noticed.
    uint32_t started = 99;
};

// Endorses each cheque with its number, and sends the even ones to pocket 2.
void DOV_CALLBACK Decide(DOV_AUTO_DOCUMENT* document, DOV_AUTO_PRINT* print) {
    // The cheque's number starts at the third character of the codeline, and atoi stops at the
    // first character that is not a digit.
    const int number = std::atoi(document->codeline + 2);
    std::snprintf(print->text, sizeof print->text, "No %d", number);
    if (number % 2 == 0)
        print->pocket = 2;
}

// Atomic, so the count holds even if the callback runs on another thread than the test.
std::atomic<int> imageCallbacks = 0;
void DOV_CALLBACK CountImages(DOV_AUTO_IMAGES*, DOV_AUTO_PRINT*) {
    ++imageCallbacks;
}

// Decide asks for pocket 2 for even cheques in each case, but where `sorts` is false cheque 2 must
// still land in pocket 1, and where `endorses` is false the printed text must stay empty. The mode
// 3 row shows both.
TEST_F(ChainedRun, EachWorkModeTakesItsOwnSteps) {
    const struct {
        uint8_t workMode;
        sim::Config config;
        bool endorses, sorts;
    } cases[] = {
        {2, {.model = "DOV6205AF", .rate = 600}, true, false},
        {3, {.model = "DOV6205AF", .firmwareLevel = 120}, false, false},
        {4, {.rate = 600}, true, true},
        {4, {.model = "DOV7211", .firmwareLevel = 122}, true, true},
        {6, {.model = "DOV7211", .rate = 600}, true, true},
        {6, {.firmwareLevel = 120}, true, true},
    };
    extra = {.on_codeline = Decide, .on_images = CountImages};
    for (const auto& [workMode, config, endorses, sorts] : cases) {
        // The plus sign turns the uint8_t into an int; without it the stream would print a control
        // character.
        SCOPED_TRACE(testing::Message() << "work mode " << +workMode << " on " << config.model);
        OpenWith(4, config);
        SetWorkMode(workMode);
        ASSERT_EQ(DOV_SetRegister_Printer(kHandle, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0), 0);
        // The counter is global and would otherwise carry over from the case before.
        imageCallbacks = 0;

        // Four sheets are loaded and three asked for, so here the count ends the run and not an
        // empty hopper.
        EXPECT_EQ(Scan(3), 0);
        EXPECT_EQ(started, 3U);
        EXPECT_EQ(imageCallbacks, 3);
        std::vector<Pocketed> expected;
        for (int cheque = 1; cheque <= 3; ++cheque) {
            ExpectFiles(cheque, cheque);
            expected.push_back({cheque, sorts && cheque == 2 ? 2 : 1,
                                endorses ? "No " + std::to_string(cheque) : ""});
        }
        EXPECT_EQ(reader.pocketed(), expected);
        EXPECT_EQ(reader.documentsHeld(), 0);
        EXPECT_EQ(sim::Breaches(), "");
    }
}

TEST_F(ChainedRun, EveryFileHoldsItsOwnChequeThoughTheIdsRunOut) {
    // 270 cheques are more than the 256 values of a byte, so a one-byte id has to repeat within
    // the run. A mix-up between two cheques with the same id would put the wrong content in one of
    // the files checked below.
    OpenWith(270, {.model = "DOV7211"});
    SetWorkMode(6);
    SetImages({.resolution = 4});
    extra.random_pockets = 1;
    EXPECT_EQ(Scan(), 0);
    EXPECT_EQ(started, 270U);
    for (int cheque = 1; cheque <= 270; ++cheque)
        ExpectFiles(cheque, cheque);

    std::set<int> pockets;
    for (const Pocketed& cheque : reader.pocketed())
        pockets.insert(cheque.pocket);
    // The choice is random, so the test asks for a spread of at least nine different pockets and
    // not for exact ones. The set is sorted, which makes its last element the highest pocket used.
    EXPECT_GT(pockets.size(), 8U);
    EXPECT_LE(*pockets.rbegin(), 12);
}

TEST_F(ChainedRun, WritesSamplesAndAnEmptyCodelineAndSkipsImagesThatDoNotExist) {
    OpenWith(1);
    SetWorkMode(4);
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, 0, 0), 0);
    extra.micr_samples = 1;
    EXPECT_EQ(Scan(0, DOV_SEL_FRONT | DOV_SEL_UV_PAIR_FRONT, DOV_FMT_RAW), 0);
    // The ultraviolet pair was selected too but leaves no file and no error, while the codeline
    // file is created although it is empty.
    EXPECT_THAT(FileNamesIn("out"),
                testing::ElementsAre("c0000000001.dam", "c0000000001.txt", "c0000000001f.img"));
    EXPECT_EQ(ReadText(RunFile(1, ".txt")), "");
    EXPECT_EQ(ReadBytes(RunFile(1, ".dam")), reader.magneticSamples(1));
    ExpectPage(Decode(ReadBytes(RunFile(1, "f.img"))), 1, sim::Side::Front);
}

TEST_F(ChainedRun, PacingHoldsEachDocument) {
    OpenWith(3);
    SetWorkMode(4);
    extra = {.pacing = 1, .pacing_ms = 400};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Scan(0, 1), 0);
    // Three documents held 400 ms each make 1200 ms. There is no upper limit, since a busy machine
    // may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
}

// The rows vary the work mode, the resolution, the side options and the file format, and the
// result tells which kind of refusal applied. Resolution 5 and format 8 share 1025.
TEST_F(ChainedRun, RefusesBeforeItFeeds) {
    const struct {
        uint8_t workMode, resolution;
        uint32_t options;
        uint8_t format;
        DOV_RESULT result;
    } cases[] = {
        {4, 2, 0x111, DOV_FMT_BMP, 102}, {3, 2, DOV_SEL_REAR, DOV_FMT_BMP, 102},
        {2, 2, 0x11, DOV_FMT_BMP, -10},  {5, 2, 0x11, DOV_FMT_BMP, -7},
        {4, 5, 0x11, DOV_FMT_BMP, 1025}, {4, 2, 0x11, 8, 1025},
    };
    OpenWith(2);
    for (const auto& [workMode, resolution, options, format, result] : cases) {
        SetWorkMode(workMode);
        SetImages({.resolution = resolution});
        EXPECT_EQ(Scan(0, options, format), result);
    }
    // Two sheets were loaded and Feed takes one, so the single sheet left at the end proves that
    // neither the refused calls nor the one on a busy path drew any paper.
    Feed();
    EXPECT_EQ(Scan(), DOV_ERR_PATH_BUSY);
    EXPECT_EQ(reader.sheetsInHopper(), 1);
}

TEST_F(ChainedRun, InWorkModeOneItIsAnAutomaticRun) {
    OpenWith(2);
    // In this mode both trailing pointers may be null, and a finished run reports
    // DOV_ERR_AUTO_DONE where the chained modes return 0.
    EXPECT_EQ(DOV_AutoDocHandleEx(kHandle, 2, kBothSides, DOV_FMT_BMP, "c", 1, nullptr, nullptr),
              DOV_ERR_AUTO_DONE);
    ExpectFiles(2, 2);
}

TEST_F(ChainedRun, AFailureStopsTheChainAndKeepsTheDocumentsBeforeIt) {
    const struct {
        Mishap mishap;
        int pocketCapacity;
        bool fileBlocked;
        DOV_RESULT result;
    } cases[] = {
        {Mishap::Jam, 0, false, DOV_ERR_READER_1},
        {Mishap::DoubleFeed, 0, false, DOV_ERR_DOUBLE_FEED},
        {Mishap::None, 2, false, DOV_ERR_POCKET_1},
        {Mishap::None, 0, true, DOV_ERR_IMAGE_FILE},
        {Mishap::NoPick, 0, false, DOV_ERR_OK},
    };
    for (const auto& [mishap, pocketCapacity, fileBlocked, result] : cases) {
        OpenWith(2, {.pocketCapacity = pocketCapacity});
        SetWorkMode(4);
        // Sheets 1 and 2 are good, the mishap strikes sheet 3, and 200 more follow from number 4,
        // so the hopper cannot run empty before the chain stops.
        reader.load(sim::SampleSheet(3), mishap);
        reader.loadSamples(200, 4);
        // A directory under the name of cheque 3's text file makes that write fail, after two
        // cheques have been stored.
        if (fileBlocked)
            std::filesystem::create_directory(RunFile(3, ".txt"));

        // A sheet that is not picked ends the run with DOV_ERR_OK, as an empty hopper does, even
        // though sheets remain.
        EXPECT_EQ(Scan(), result);
        ExpectFiles(1, 1);
        ExpectFiles(2, 2);
        EXPECT_GT(reader.sheetsInHopper(), 0);
        EXPECT_EQ(reader.documentsHeld(), 0);

        // The next run goes through the same open handle, so it shows that the failure left
        // nothing behind. Numbering starts at 1 again, and file 1 must now hold cheque 77.
        reader.emptyHopper();
        reader.emptyPocket(1);
        reader.loadSamples(1, 77);
        EXPECT_EQ(Scan(), 0);
        ExpectFiles(1, 77);
        EXPECT_EQ(sim::Breaches(), "");
    }
}

} // namespace
} // namespace dov::test
