// DOV_AutoDocHandle and DOV_SingleDocAcq on the newer generation.
#include "scanning_fixture.h"

#include <atomic>
#include <thread>

namespace dov::test {
namespace {

using sim::Mishap;
using testing::ElementsAre;

class AutomaticRun : public ScanningTest {
protected:
    DOV_RESULT Scan(uint32_t count = 0, uint32_t options = kBothSides, uint8_t format = DOV_FMT_BMP,
                    uint32_t first = 1) {
        return DOV_AutoDocHandle(kHandle, count, options, format, "c", first, &handled);
    }

    DOV_RESULT Acquire(uint8_t format = DOV_FMT_BMP) {
        return DOV_SingleDocAcq(kHandle, format, "out/front.bmp", "out/rear.bmp", "out/line",
                                codeline, &codelineSize);
    }

    void ExpectToScanAfterReset() {
        reader.emptyHopper();
        reader.loadSamples(1, 77);
        ASSERT_EQ(DOV_Reset(kHandle, DOV_RESET_DOCUMENTS), 0);
        ASSERT_EQ(Scan(1, kBothSides, DOV_FMT_BMP, 500), DOV_ERR_AUTO_DONE);
        ExpectFiles(500, 77);
    }

    uint32_t handled = 99;
    char codeline[100] = "unchanged";
    uint32_t codelineSize = sizeof codeline;
};

TEST_F(AutomaticRun, EveryFileHoldsItsOwnChequeThoughTheIdsRunOut) {
    OpenWith(300);
    SetImages({.resolution = 4});
    EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(handled, 299U);
    ASSERT_EQ(FileNamesIn("out").size(), 900U);
    for (int cheque = 1; cheque <= 300; ++cheque)
        ExpectFiles(cheque, cheque);
    EXPECT_EQ(reader.documentsHeld(), 0);
}

TEST_F(AutomaticRun, StopsAtItsCountOnEveryFirmware) {
    const sim::Config configs[] = {{.rate = 600},
                                   {.model = "DOV7211", .rate = 600},
                                   {.firmwareLevel = 122, .rate = 600},
                                   {.firmwareLevel = 112}};
    for (const sim::Config& config : configs) {
        OpenWith(4, config);
        EXPECT_EQ(Scan(3, kBothSides, DOV_FMT_BMP, 41), DOV_ERR_AUTO_DONE);
        EXPECT_EQ(handled, 2U);
        EXPECT_EQ(reader.sheetsInHopper(), 1);
        for (int cheque = 1; cheque <= 3; ++cheque)
            ExpectFiles(40 + cheque, cheque);
        EXPECT_EQ(reader.exchanges(0x90, 0x21).size(), config.model == "DOV7211" ? 3U : 0U);
        EXPECT_EQ(sim::Breaches(), "");
    }
}

TEST_F(AutomaticRun, WritesEachImageAskedForInEachFormat) {
    const struct {
        uint8_t format;
        std::string extension, magic, pairMagic;
    } cases[] = {{1, ".img", "QO", "QC"},
                 {3, ".bmp", "BM", "BM"},
                 {5, ".jpg", "\xFF\xD8", "\xFF\xD8"},
                 {6, ".tif", "II", "II"},
                 {7, ".tif", "II", "II"}};
    for (const auto& [format, extension, magic, pairMagic] : cases) {
        OpenWith(1, {.hardware = {{14, 16}, {15, 19}}}); // only the front unit takes pairs
        SetImages({.mode = 5, .windows = {4, 22, 20, 6, 50, 8, 32, 10}});
        ASSERT_EQ(Scan(1, 0xFF, format), DOV_ERR_AUTO_DONE);
        EXPECT_EQ(FileNamesIn("out").size(), 7U);
        for (const char* suffix : {"f", "r", "w1", "w2", "uvr"})
            EXPECT_EQ(ReadText(RunFile(1, suffix + extension)).substr(0, 2), magic) << suffix;
        EXPECT_EQ(ReadText(RunFile(1, "uvf" + extension)).substr(0, 2), pairMagic);
    }
}

TEST_F(AutomaticRun, RefusesBeforeItFeeds) {
    OpenWith(1);
    const std::string longPrefix(508, 'p');
    EXPECT_EQ(Scan(1, 0), 102);
    EXPECT_EQ(Scan(1, kBothSides, 8), 103);
    EXPECT_EQ(DOV_AutoDocHandle(kHandle, 1, 1, 0, longPrefix.c_str(), 1, &handled), 104);
    EXPECT_EQ(DOV_AutoDocHandle(kHandle, 1, 1, 0, longPrefix.c_str() + 1, 1, &handled), 1025);
    EXPECT_EQ(DOV_SetImgPath(std::string(259, 'p').c_str()), DOV_ERR_INTERNAL);
    SetWorkMode(4);
    EXPECT_EQ(Scan(), DOV_ERR_NOT_READY);
    EXPECT_EQ(reader.sheetsInHopper(), 1);

    SetWorkMode(1);
    EXPECT_EQ(Scan(1, 1), DOV_ERR_AUTO_DONE); // no images, into the folder as it was
    EXPECT_THAT(FileNamesIn("out"), ElementsAre("c0000000001.txt"));
}

TEST_F(AutomaticRun, AJamOrADoubleFeedKeepsTheDocumentsBeforeIt) {
    const std::pair<Mishap, DOV_RESULT> cases[] = {{Mishap::Jam, DOV_ERR_READER_1},
                                                   {Mishap::DoubleFeed, DOV_ERR_DOUBLE_FEED}};
    for (const auto& [mishap, result] : cases) {
        for (const int rate : {0, 600}) {
            OpenWith(2, {.rate = rate});
            reader.load(sim::SampleSheet(3), mishap);
            reader.loadSamples(3, 4);
            EXPECT_EQ(Scan(), result);
            ExpectFiles(1, 1);
            ExpectFiles(2, 2);
            EXPECT_EQ(FileNamesIn("out").size(), 6U);
            ExpectToScanAfterReset();
        }
    }
}

TEST_F(AutomaticRun, AFullPocketKeepsTheDocumentsBeforeIt) {
    OpenWith(5, {.pocketCapacity = 2});
    EXPECT_EQ(Scan(), DOV_ERR_POCKET_1);
    ExpectFiles(1, 1);
    ExpectFiles(2, 2);
    EXPECT_EQ(reader.sheetsInHopper(), 3);
    reader.emptyPocket(1);
    ExpectToScanAfterReset();
}

// The sheet stays in the hopper: fed on, it would be filed under the number after its own.
TEST_F(AutomaticRun, ASheetThatWasNotPickedEndsTheRunAsAnEmptyFeederDoes) {
    for (const int rate : {0, 600}) {
        SCOPED_TRACE(rate);
        OpenWith(1, {.rate = rate});
        reader.load(sim::SampleSheet(2), Mishap::NoPick);
        reader.loadSamples(1, 3);
        EXPECT_EQ(Scan(3), DOV_ERR_NO_DOCUMENT);
        EXPECT_EQ(handled, 0U); // one document, given back as one less
        ExpectFiles(1, 1);
        EXPECT_EQ(FileNamesIn("out").size(), 3U);
        EXPECT_EQ(reader.sheetsInHopper(), 2);

        EXPECT_EQ(Scan(0, kBothSides, DOV_FMT_BMP, 2), DOV_ERR_NO_DOCUMENT);
        ExpectFiles(2, 2);
        ExpectFiles(3, 3);
    }
}

TEST_F(AutomaticRun, AFileThatCannotBeWrittenStopsTheFeeder) {
    const struct {
        const char* blocked;
        uint8_t format;
        DOV_RESULT result;
    } cases[] = {{".txt", DOV_FMT_BMP, DOV_ERR_INTERNAL},
                 {"r.bmp", DOV_FMT_BMP, DOV_ERR_IMGLIB_FAILED},
                 {"f.jpg", DOV_FMT_JPEG, DOV_ERR_IMAGE_FILE}};
    for (const auto& [blocked, format, result] : cases) {
        OpenWith(200);
        std::filesystem::create_directory(RunFile(2, blocked));
        EXPECT_EQ(Scan(0, kBothSides, format), result);
        EXPECT_EQ(ReadText(RunFile(1, ".txt")), "E" + sim::SampleCodeline(1));
        EXPECT_GT(reader.sheetsInHopper(), 0);
        EXPECT_EQ(reader.documentsHeld(), 0);
        ExpectToScanAfterReset();
    }
}

TEST_F(AutomaticRun, ADocumentThatIsDoneIsNoErrorAndHidesNone) {
    for (const bool thenJams : {false, true}) {
        OpenWith(0);
        SetWorkMode(1, 1); // a double feed is only flagged
        reader.load(sim::SampleSheet(1), Mishap::DoubleFeed);
        reader.load(sim::SampleSheet(2), thenJams ? Mishap::Jam : Mishap::None);
        EXPECT_EQ(Scan(2), thenJams ? DOV_ERR_READER_1 : DOV_ERR_DOC_DONE);
        ExpectFiles(1, 1);
    }
}

TEST_F(AutomaticRun, NoFailedTransferPassesForSuccessOrOutlivesTheRun) {
    OpenWith(1);
    SetImages({.resolution = 4});
    const uint64_t before = reader.transfers();
    ASSERT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
    const uint64_t transfers = reader.transfers() - before;

    for (uint64_t n = 1; n <= transfers; ++n) {
        reader.emptyHopper();
        reader.loadSamples(1);
        reader.spoilTransfer(n);
        EXPECT_EQ(Scan(1), DOV_ERR_COMM) << "transfer " << n;
    }
    ExpectToScanAfterReset();
}

TEST_F(AutomaticRun, ASingleAcquisitionWritesTheFilesNamed) {
    OpenWith(2, {.hardware = {{14, 19}, {15, 19}}});
    SetImages({.mode = 5});
    ASSERT_EQ(Acquire(), 0);
    EXPECT_THAT(FileNamesIn("out"),
                ElementsAre("front.bmp", "front_uv.bmp", "line", "rear.bmp", "rear_uv.bmp"));
    ExpectPage(sim::ReadBmp("out/rear.bmp"), 1, sim::Side::Rear);
    const std::string expected = "E" + sim::SampleCodeline(1);
    EXPECT_EQ(ReadText("out/line"), expected);
    EXPECT_EQ(codeline, expected);
    EXPECT_EQ(codelineSize, expected.size());

    EXPECT_EQ(Acquire(), DOV_ERR_INTERNAL); // the size now leaves no room for the terminator
}

TEST_F(AutomaticRun, AnAcquisitionThatPicksUpNoPaperSaysSo) {
    OpenWith(0);
    reader.load(sim::SampleSheet(1), Mishap::NoPick);
    EXPECT_EQ(Acquire(), DOV_ERR_NO_DOCUMENT);
    EXPECT_STREQ(codeline, "");
    EXPECT_EQ(reader.documentsHeld(), 0);
}

TEST_F(AutomaticRun, AWorkerThatOutlivesTheWaitLimitLeavesTheCallerAloneAndCloseWaitsForIt) {
    OpenWith(1);
    std::atomic<bool> returned = false;
    reader.setTap([&](const sim::Exchange& exchange, Bytes&) {
        while (exchange.cmd == 0x94 && exchange.arg == 0x10 && !returned)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    EXPECT_EQ(Acquire(), DOV_ERR_INTERNAL);
    returned = true;
    EXPECT_EQ(DOV_Close_Device(kHandle), 0);
    EXPECT_STREQ(codeline, "");
    ExpectPage(sim::ReadBmp("out/rear.bmp"), 1, sim::Side::Rear);
}

TEST_F(AutomaticRun, ASecondRunWhileOneGoesIsRefused) {
    OpenWith(2);
    // The first run is held at its start, while the document list is still empty.
    std::atomic<bool> held = false;
    std::atomic<bool> checked = false;
    reader.setTap([&](const sim::Exchange& exchange, Bytes&) {
        if (exchange.cmd != 0x80 || exchange.arg != 0x11 || held.exchange(true))
            return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!checked && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    DOV_RESULT firstResult = 0;
    std::thread first([&] { firstResult = Scan(); });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    uint32_t started = 0;
    EXPECT_EQ(DOV_AutoDocHandle(kHandle, 1, kBothSides, DOV_FMT_BMP, "d", 1, &started),
              DOV_ERR_INTERNAL);
    EXPECT_EQ(DOV_AutoDocHandleEx(kHandle, 1, kBothSides, DOV_FMT_BMP, "d", 1, &started, nullptr),
              DOV_ERR_INTERNAL);
    EXPECT_EQ(Acquire(), DOV_ERR_INTERNAL);
    checked = true;
    first.join();

    EXPECT_EQ(firstResult, DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(handled, 1U);
    EXPECT_EQ(FileNamesIn("out").size(), 6U);
    ExpectFiles(1, 1);
    ExpectFiles(2, 2);
    ExpectToScanAfterReset();
}

TEST_F(AutomaticRun, OnAReaderWithoutRecognitionTheHostReadsEachCodeline) {
    OpenWith(3, {.model = "DOV5205AF"});
    constexpr uint8_t kOpticalE13b = 4;
    ASSERT_EQ(DOV_SetRegister_Decode(kHandle, 1, 0, kOpticalE13b, 0), 0);
    EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
    for (int cheque = 1; cheque <= 3; ++cheque) {
        EXPECT_EQ(ReadText(RunFile(cheque, ".txt")), "o" + sim::SampleCodeline(cheque));
        ExpectPage(sim::ReadBmp(RunFile(cheque, "f.bmp")), cheque, sim::Side::Front);
    }

    reader.loadSamples(1, 4);
    ASSERT_EQ(Acquire(), 0);
    const std::string expected = "o" + sim::SampleCodeline(4);
    EXPECT_EQ(ReadText("out/line"), expected);
    EXPECT_EQ(codeline, expected);
}

class OddImageLibrary : public AutomaticRun {
protected:
    // Scans one cheque to JPEG, with this file of the build in dov_glib's place.
    DOV_RESULT ScanWith(const std::string& module) {
        std::filesystem::copy_file(BinFolder() / module,
                                   library.folder() / platform::LibraryFileName("dov_glib"));
        std::filesystem::create_directory("out");
        reader.loadSamples(1);
        library.Load();
        EXPECT_EQ(library.Open(), 0);
        EXPECT_EQ(DOV_OF(library, DOV_SetImgPath)("out"), 0);
        return DOV_OF(library, DOV_AutoDocHandle)(kHandle, 1, DOV_SEL_FRONT, DOV_FMT_JPEG, "c", 1,
                                                  &handled);
    }

    void TearDown() override {
        library.Unload();
        AutomaticRun::TearDown();
    }

    InstalledLibrary library;
};

TEST_F(OddImageLibrary, WithoutAConverterTheImagesAreKeptRaw) {
    EXPECT_EQ(ScanWith(platform::LibraryFileName("GSRMSDll")), DOV_ERR_AUTO_DONE);
    EXPECT_THAT(FileNamesIn("out"), ElementsAre("c0000000001.txt", "c0000000001f.img"));
    // Nor can the caller convert them.
    Bytes raw = ReadBytes("out/c0000000001f.img");
    Bytes bitmap(raw.size() + 2048);
    EXPECT_EQ(DOV_OF(library, DOV_ConvertImage)(kHandle, raw.data(), DOV_FMT_BMP, bitmap.data(),
                                                nullptr, 1),
              DOV_ERR_IMGLIB_MISSING);
}

TEST_F(OddImageLibrary, AConversionResultThatIsUnknownIsAFailure) {
    EXPECT_EQ(ScanWith("failing_glib.module"), DOV_ERR_IMGLIB_FAILED);
}

} // namespace
} // namespace dov::test
