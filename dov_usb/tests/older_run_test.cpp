// DOV_AutoDocHandle, DOV_SingleDocAcq and DOV_Reset on the older generation.
#include "scanning_fixture.h"
#include "wire.h"

#include <chrono>
#include <functional>
#include <thread>

namespace dov::test {
namespace {

using sim::Mishap;
using testing::ElementsAre;

class OlderRun : public ScanningTest {
protected:
    void OpenOlder(int cheques, sim::Config config = {}) {
        config.model = "DOV7200";
        OpenWith(cheques, config);
    }

    DOV_RESULT Scan(uint32_t count = 0, uint32_t options = kBothSides, uint8_t format = DOV_FMT_BMP,
                    uint32_t first = 1) {
        return DOV_AutoDocHandle(kHandle, count, options, format, "c", first, &handled);
    }

    DOV_RESULT Acquire(const char* front = "out/front.bmp", const char* rear = "out/rear.bmp",
                       const char* line = "out/line") {
        codelineSize = sizeof codeline;
        return DOV_SingleDocAcq(kHandle, DOV_FMT_BMP, front, rear, line, codeline, &codelineSize);
    }

    // The decode register as the reader holds it, with these bytes changed.
    void SetDecode(const std::map<size_t, uint8_t>& bytes) const {
        Bytes decode = reader.registerBytes(kDecodeRegister);
        for (const auto& [at, value] : bytes)
            decode.at(at) = value;
        reader.setRegisterBytes(kDecodeRegister, decode);
    }

    std::vector<uint8_t> ResetsSent() const {
        std::vector<uint8_t> types;
        for (const sim::Exchange& exchange : reader.exchanges(kControl))
            types.push_back(exchange.arg);
        return types;
    }

    uint32_t handled = 99;
    char codeline[256] = "unchanged";
    uint32_t codelineSize = sizeof codeline;
};

TEST_F(OlderRun, EveryFileHoldsItsOwnChequeThoughTheIdsRunOut) {
    OpenOlder(260);
    EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(handled, 260U);
    ASSERT_EQ(FileNamesIn("out").size(), 3U * 260);
    for (int cheque = 1; cheque <= 260; ++cheque)
        ExpectFiles(cheque, cheque);
    EXPECT_EQ(reader.documentsHeld(), 0);
    EXPECT_EQ(reader.pocketed().size(), 260U);
}

TEST_F(OlderRun, StopsAtItsCountAfterResettingThePath) {
    OpenOlder(4, {.rate = 600});
    EXPECT_EQ(Scan(3, kBothSides, DOV_FMT_BMP, 41), DOV_ERR_AUTO_DONE);
    EXPECT_EQ(handled, 3U);
    EXPECT_EQ(reader.sheetsInHopper(), 1);
    for (int cheque = 1; cheque <= 3; ++cheque)
        ExpectFiles(40 + cheque, cheque);
    EXPECT_THAT(ResetsSent(), ElementsAre(17, 32, 16));
    EXPECT_EQ(reader.documentsHeld(), 0);
}

TEST_F(OlderRun, AnEmptyFeederEndsTheRunAtOnce) {
    OpenOlder(0);
    EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(handled, 0U);
    EXPECT_THAT(ResetsSent(), ElementsAre(17, 32, 16));
    EXPECT_EQ(reader.exchanges(0x90).size(), 0U);
    EXPECT_THAT(FileNamesIn("out"), ElementsAre());
}

TEST_F(OlderRun, WritesTheImagesThatTheOptionsAskForInEachFormat) {
    const struct {
        uint32_t options;
        uint8_t format;
        std::vector<std::string> files;
        std::string magic;
    } cases[] = {
        {0x01, DOV_FMT_BMP, {"c0000000001.txt"}, ""},
        {0x11, DOV_FMT_JPEG, {"c0000000001.txt", "c0000000001f.jpg"}, "\xFF\xD8"},
        {0x13, 1, {"c0000000001.txt", "c0000000001f.img", "c0000000001r.img"}, "QR"},
        {0x13, DOV_FMT_TIFF, {"c0000000001.txt", "c0000000001f.tif", "c0000000001r.tif"}, "II"},
    };
    for (const auto& [options, format, files, magic] : cases) {
        OpenOlder(1);
        ASSERT_EQ(Scan(1, options, format), DOV_ERR_AUTO_DONE);
        EXPECT_EQ(FileNamesIn("out"), files);
        EXPECT_EQ(ReadText("out/" + files[0]), "E" + sim::SampleCodeline(1));
        for (size_t i = 1; i < files.size(); ++i)
            EXPECT_EQ(ReadText("out/" + files[i]).substr(0, magic.size()), magic) << files[i];
    }
}

TEST_F(OlderRun, AJamOrADoubleFeedKeepsTheDocumentsBeforeIt) {
    const std::pair<Mishap, DOV_RESULT> cases[] = {{Mishap::Jam, DOV_ERR_READER_1},
                                                   {Mishap::DoubleFeed, DOV_ERR_DOUBLE_FEED}};
    for (const auto& [mishap, result] : cases) {
        OpenOlder(2, {.rate = 600});
        reader.load(sim::SampleSheet(3), mishap);
        reader.loadSamples(3, 4);
        EXPECT_EQ(Scan(), result);
        ExpectFiles(1, 1);
        ExpectFiles(2, 2);
        EXPECT_EQ(FileNamesIn("out").size(), 6U);
        EXPECT_EQ(reader.documentsHeld(), 0);
        EXPECT_EQ(reader.sheetsInHopper(), 3);

        // The next run begins with resets, which clear the reader's error.
        EXPECT_EQ(Scan(1, kBothSides, DOV_FMT_BMP, 500), DOV_ERR_AUTO_DONE);
        ExpectFiles(500, 4);
    }
}

// A sheet that the reader could not pick ends the run as an empty feeder does, and stays for the
// next run; the id that the reader gave it is freed, with images or without.
TEST_F(OlderRun, ASheetThatWasNotPickedStaysForTheNextRun) {
    for (const uint8_t mode : {1, 0}) {
        SCOPED_TRACE(+mode);
        OpenOlder(2, {.rate = 600});
        SetImages({.mode = mode});
        reader.load(sim::SampleSheet(3), Mishap::NoPick);
        EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
        EXPECT_EQ(handled, 2U);
        EXPECT_EQ(reader.documentsHeld(), 0);
        EXPECT_EQ(reader.sheetsInHopper(), 1);
        EXPECT_EQ(reader.pocketed().size(), 2U);

        EXPECT_EQ(Scan(1, kBothSides, DOV_FMT_BMP, 500), DOV_ERR_AUTO_DONE);
        EXPECT_EQ(ReadText(RunFile(500, ".txt")), "E" + sim::SampleCodeline(3));
        EXPECT_EQ(reader.documentsHeld(), 0);
    }
}

TEST_F(OlderRun, InAutomaticHandlingTheCodelineFileNamesThePocketAfterTheImages) {
    OpenOlder(2);
    ASSERT_EQ(DOV_SetAdhMode(kHandle, 3), 0); // bit 0 alone counts
    ASSERT_EQ(DOV_SetRegister_Pocket(kHandle, 2), 0);
    EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
    for (int cheque = 1; cheque <= 2; ++cheque) {
        EXPECT_EQ(ReadText(RunFile(cheque, ".txt")), "[P2]E" + sim::SampleCodeline(cheque));
        EXPECT_LE(std::filesystem::last_write_time(RunFile(cheque, "r.bmp")),
                  std::filesystem::last_write_time(RunFile(cheque, ".txt")));
    }

    ASSERT_EQ(DOV_SetAdhMode(kHandle, 2), 0);
    reader.loadSamples(1, 3);
    EXPECT_EQ(Scan(0, kBothSides, DOV_FMT_BMP, 3), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(ReadText(RunFile(3, ".txt")), "E" + sim::SampleCodeline(3));
}

// Without images there is no image stage, and the codeline file is written before the document
// is freed.
TEST_F(OlderRun, InAutomaticHandlingWithoutImagesTheCodelineFileStillNamesThePocket) {
    OpenOlder(2);
    ASSERT_EQ(DOV_SetAdhMode(kHandle, 1), 0);
    ASSERT_EQ(DOV_SetRegister_Pocket(kHandle, 3), 0);
    SetImages({.mode = 0});
    EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(handled, 2U);
    EXPECT_THAT(FileNamesIn("out"), ElementsAre("c0000000001.txt", "c0000000002.txt"));
    for (int cheque = 1; cheque <= 2; ++cheque)
        EXPECT_EQ(ReadText(RunFile(cheque, ".txt")), "[P3]E" + sim::SampleCodeline(cheque));
    EXPECT_EQ(reader.documentsHeld(), 0);
    ASSERT_EQ(DOV_SetAdhMode(kHandle, 0), 0);
}

TEST_F(OlderRun, RefusesWhatCannotBeNamed) {
    OpenOlder(1);
    // "out/", the prefix, ten digits and "w1.bmp" fill a name of 511 characters.
    std::string prefix;
    for (int folder = 0; folder < 15; ++folder)
        prefix += std::string(30, 'p') + "/";
    std::filesystem::create_directories("out/" + prefix);
    prefix += std::string(26, 'c');
    const std::string longer = prefix + "c";
    EXPECT_EQ(DOV_AutoDocHandle(kHandle, 1, kBothSides, 2, longer.c_str(), 1, &handled), 104);
    EXPECT_EQ(DOV_AutoDocHandle(kHandle, 1, kBothSides, 2, nullptr, 1, &handled), 104);
    EXPECT_EQ(DOV_AutoDocHandle(kHandle, 1, kBothSides, 2, "c", 1, nullptr), 106);
    EXPECT_EQ(reader.exchanges(kControl).size(), 0U);
    EXPECT_EQ(DOV_AutoDocHandle(kHandle, 1, 1, 2, prefix.c_str(), 1, &handled), DOV_ERR_AUTO_DONE);
    EXPECT_EQ(ReadText("out/" + prefix + "0000000001.txt"), "E" + sim::SampleCodeline(1));
}

// A document block that names 16384 samples a scan line asks for some 23 MB.
TEST_F(OlderRun, RefusesAnImageLargerThanItsBuffer) {
    OpenOlder(2);
    reader.setTap([](const sim::Exchange& exchange, Bytes& reply) {
        if (exchange.cmd == 0x92 && exchange.arg == 0x12 && exchange.ext != 0 && reply.size() == 16)
            reply[11] = 0x40;
    });
    EXPECT_EQ(Scan(), DOV_ERR_IMAGE_MEMORY);
    // The second was fed while the first was on its way to its files.
    EXPECT_THAT(FileNamesIn("out"), ElementsAre("c0000000001.txt", "c0000000002.txt"));
    EXPECT_EQ(reader.exchanges(0x94, 0x20).size(), 0U);
    EXPECT_EQ(reader.documentsHeld(), 0);
}

// A file that cannot be made is no success, whichever writer meets it.
TEST_F(OlderRun, AnImageFileThatCannotBeWrittenEndsTheRunWithItsCode) {
    const std::pair<uint8_t, DOV_RESULT> cases[] = {{DOV_FMT_RAW, DOV_ERR_NOT_AVAILABLE},
                                                    {DOV_FMT_BMP, DOV_ERR_IMGLIB_FAILED}};
    for (const auto& [format, result] : cases) {
        OpenOlder(3);
        const std::string ending = format == DOV_FMT_RAW ? "f.img" : "f.bmp";
        std::filesystem::create_directories(RunFile(1, ending));
        EXPECT_EQ(Scan(0, 0x11, format), result) << int{format};
        EXPECT_EQ(ReadText(RunFile(1, ".txt")), "E" + sim::SampleCodeline(1));
        EXPECT_EQ(reader.documentsHeld(), 0);
        std::filesystem::remove_all("out");
    }
}

// The codeline is still being read when the run has fed its last document.
TEST_F(OlderRun, ReturnsOnlyOnceItsLastDocumentIsDone) {
    OpenOlder(1);
    reader.holdCodelines(true);
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        reader.holdCodelines(false);
    });
    EXPECT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
    release.join();
    EXPECT_EQ(handled, 1U);
    ExpectFiles(1, 1);
    EXPECT_EQ(reader.documentsHeld(), 0);
}

// The run gives up as when a worker never gives the feed slot back, also when that worker's was
// the last document asked for; the single acquisition gives up as a feed does.
TEST_F(OlderRun, AReaderThatStaysBusyEndsTheRetryAfterTenSeconds) {
    OpenOlder(2, {.imageMemory = 0});
    constexpr DOV_RESULT kSlotNotBack = -3;
    const struct {
        const char* name;
        std::function<DOV_RESULT()> call;
        DOV_RESULT result;
    } calls[] = {{"the whole feeder", [this] { return Scan(); }, kSlotNotBack},
                 {"its last document", [this] { return Scan(1); }, kSlotNotBack},
                 {"one acquisition", [this] { return Acquire(); }, DOV_ERR_NOT_READY}};
    for (const auto& [name, call, result] : calls) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(call(), result);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, std::chrono::seconds(10));
        EXPECT_LT(took, std::chrono::seconds(15));
    }
    EXPECT_EQ(handled, 0U);
    EXPECT_EQ(reader.sheetsInHopper(), 2);
    EXPECT_THAT(FileNamesIn("out"), ElementsAre());
}

// Path bit 1 is a second path sensor of the DOV7200, DOV7205 and DOV7210 alone; on a DOV7206 with
// the older command set it tells of nothing in the path.
TEST_F(OlderRun, OnlyTheOlderModelsSecondPathSensorHoldsTheRunBack) {
    const struct {
        const char* model;
        DOV_RESULT result;
        uint32_t handled;
        uint8_t path; // as DOV_GetRegister_Reader gives it
    } cases[] = {{"DOV7206", DOV_ERR_AUTO_DONE, 2, 0x00}, {"DOV7200", DOV_ERR_PATH_BUSY, 0, 0x02}};
    for (const auto& [model, result, fed, path] : cases) {
        SCOPED_TRACE(model);
        OpenWith(2, {.model = model, .generation = 2});
        reader.setTap([](const sim::Exchange& exchange, Bytes& reply) {
            if (exchange.cmd == 0x92 && exchange.arg == 0x11 && reply.size() == 12)
                reply[7] |= 0x02;
        });
        uint8_t r[6] = {};
        ASSERT_EQ(DOV_GetRegister_Reader(kHandle, r, r + 1, r + 2, r + 3, r + 4, r + 5), 0);
        EXPECT_EQ(r[3], path);
        EXPECT_EQ(Scan(2), result);
        EXPECT_EQ(handled, fed);
        EXPECT_EQ(reader.exchanges(0x90, 0x10).size(), fed);
        reader.setTap({});
        EXPECT_EQ(reader.documentsHeld(), 0);
    }
}

// The reader raises no error for a sheet that it never reads: the run must not take its quiet
// status for the batch's end.
TEST_F(OlderRun, ASheetThatIsNeverReadEndsTheRunWithTheFeedTimeOut) {
    for (const uint32_t count : {3U, 0U}) {
        SCOPED_TRACE(count);
        OpenOlder(1, {.rate = 600});
        reader.load(sim::SampleSheet(2), Mishap::Stall);
        if (count == 3)
            reader.loadSamples(1, 3);
        EXPECT_EQ(Scan(count), DOV_ERR_FEED_TIMEOUT);
        EXPECT_EQ(handled, 1U);
        ExpectFiles(1, 1);
        EXPECT_EQ(FileNamesIn("out").size(), 3U);
        EXPECT_EQ(reader.documentsHeld(), 0);
    }
}

// A double feed that the reader flags and lets pass leaves a document that was read, as the batch
// takes it; a call that reads no codeline leaves none of an earlier one.
TEST_F(OlderRun, TheSingleAcquisitionGoesOnAfterAFlaggedDoubleFeedAndEmptiesTheTextAfterAJam) {
    OpenOlder(0);
    uint8_t en = 0, wmod = 0, dbfd = 0, self = 0, bdg = 0, spkr = 0;
    ASSERT_EQ(DOV_GetRegister_General(kHandle, &en, &wmod, &dbfd, &self, &bdg, &spkr), 0);
    ASSERT_EQ(DOV_SetRegister_General(kHandle, en, wmod, 1, self, bdg, spkr), 0);
    reader.load(sim::SampleSheet(1), Mishap::DoubleFeed);
    reader.load(sim::SampleSheet(2), Mishap::Jam);

    EXPECT_EQ(Acquire(), DOV_ERR_DOC_DONE);
    const std::string line = "E" + sim::SampleCodeline(1);
    EXPECT_EQ(std::string(codeline, codelineSize), line);
    EXPECT_EQ(ReadText("out/line"), line);
    ExpectPage(sim::ReadBmp("out/front.bmp"), 1, sim::Side::Front);
    ExpectPage(sim::ReadBmp("out/rear.bmp"), 1, sim::Side::Rear);

    EXPECT_EQ(Acquire("out/f2.bmp", "out/r2.bmp", "out/line2"), DOV_ERR_READER_1);
    EXPECT_EQ(codeline[0], '\0');
    EXPECT_EQ(codelineSize, 0U);
    EXPECT_EQ(FileNamesIn("out").size(), 3U);
    EXPECT_EQ(reader.documentsHeld(), 0);
}

TEST_F(OlderRun, TheSingleAcquisitionWritesTheCallersFiles) {
    OpenOlder(2);
    EXPECT_EQ(Acquire(), 0);
    const std::string line = "E" + sim::SampleCodeline(1);
    EXPECT_EQ(std::string(codeline, codelineSize), line);
    EXPECT_EQ(ReadText("out/line"), line);
    ExpectPage(sim::ReadBmp("out/front.bmp"), 1, sim::Side::Front);
    ExpectPage(sim::ReadBmp("out/rear.bmp"), 1, sim::Side::Rear);

    SetDecode({{4, 0}}); // no codeline
    EXPECT_EQ(Acquire(nullptr, nullptr, nullptr), DOV_ERR_NO_CODELINE);
    EXPECT_EQ(codelineSize, 0U);
    EXPECT_EQ(FileNamesIn("out").size(), 3U);
    EXPECT_EQ(reader.documentsHeld(), 0);

    uint32_t small = 127;
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, 2, nullptr, nullptr, nullptr, codeline, &small), 106);
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, 2, nullptr, nullptr, nullptr, nullptr, &codelineSize), 105);
    EXPECT_EQ(DOV_SingleDocAcq(kHandle, 0, nullptr, nullptr, nullptr, codeline, &codelineSize),
              101);
    EXPECT_EQ(Acquire(), DOV_ERR_NO_DOCUMENT);
}

TEST_F(OlderRun, ResetsAsTheTypeSays) {
    OpenOlder(1);
    EXPECT_EQ(DOV_Reset(kHandle, 18), 101);
    EXPECT_EQ(DOV_Reset(kHandle, 48), 0);
    EXPECT_EQ(DOV_Reset(kHandle, 17), 0);
    EXPECT_THAT(ResetsSent(), ElementsAre(48, 17));
    for (const sim::Exchange& exchange : reader.exchanges(kControl))
        EXPECT_EQ(exchange.type, '*');
}

} // namespace
} // namespace dov::test
