// What the document flows report to the image-quality library.
#include "scanning_fixture.h"

#include <sstream>

namespace dov::test {
namespace {

using sim::Mishap;
using testing::ElementsAre;
using testing::StartsWith;

class QualityEvents : public ReaderTest {
protected:
    void SetUp() override {
        const auto client = Install("client", {platform::LibraryFileName("GSRMSDll")});
        WriteText(library.folder() / "dov_rms.ini",
                  "[RMS]\nCLIENT_PATH=" + platform::NarrowFromPath(client) +
                      "\nIQA_INI_FILE=iqa\n");
        WriteText(library.folder() / "dov_dll.ini", "[IMAGE]\nFOLDER=.\n");
        library.Load();
        ASSERT_EQ(library.Open(), 0);
        // Loading and opening log lines of their own. They are dropped here, so that a test's
        // first list holds only what the test caused.
        TakeEvents();
    }

    void TearDown() override {
        // The installed copy may still hold the reader, as several tests leave it open. The base
        // class closes only through the test's own copy and then expects no open handle, so the
        // unload has to come first.
        library.Unload();
        ReaderTest::TearDown();
    }

    // The lines since the last call, without their empty texts.
    std::vector<std::string> TakeEvents() {
        const std::string log = ReadText("iqa.log");
        // The whole log is read each time and the part handed out before is skipped: exchange
        // gives the old length as the start and keeps the new one for the next call.
        std::istringstream fresh(log.substr(std::exchange(taken, log.size())));
        std::vector<std::string> lines;
        // A line is cut at its first bracketed text, so event 4 4 3 0 [DLL] [5.26] becomes event 4
        // 4 3 0. Without one, find gives npos and the line stays whole.
        for (std::string line; std::getline(fresh, line);)
            lines.push_back(line.substr(0, line.find(" [")));
        return lines;
    }

    // The id is kept for Free, which therefore releases only the document of the latest call.
    // Where two are held, DOV_Reset frees them.
    DOV_RESULT Handle() { return DOV_OF(library, DOV_SingleDocHandle)(kHandle, &id); }
    DOV_RESULT Free() { return DOV_OF(library, DOV_DocFree)(kHandle, id); }

    InstalledLibrary library{{platform::LibraryFileName("dov_glib")}};
    size_t taken = 0;
    uint8_t id = 0;
};

TEST_F(QualityEvents, DescribeTheLibraryAndEachReaderOpened) {
    // Attach closes only what the test's own copy has opened, so the reader that SetUp opened
    // through the installed copy is closed here.
    DOV_OF(library, DOV_Close_Device)(kHandle);
    // Bytes 0 to 4 turn up as the main version, the last one first: 5.12.34. Bytes 19 and 21 give
    // the recognition version 12.07 from their hexadecimal digits, and the zero in byte 15 makes
    // REAR report 0 where FRONT reports 1.
    Attach(
        {.hardware = {
             {0, '1'}, {1, '2'}, {2, '3'}, {3, '4'}, {4, '5'}, {15, 0}, {19, 0x12}, {21, 0x07}}});
    ASSERT_EQ(library.Open(), 0);
    DOV_OF(library, DOV_Close_Device)(kHandle);
    library.Unload();

    // Read only after the unload, whose own line, event 8 9 0 0, ends the log.
    std::string log = ReadText("iqa.log");
    std::erase(log, '\r');
    EXPECT_THAT(log, testing::StartsWith("init\n"
                                         "event 8 9 0 1 [dov_usb.dll] [5.26]\n"
                                         "event 4 4 3 0 [DLL] [5.26]\n"));
    // The reader from SetUp has logged a block before this one, so the block is looked for inside
    // the log. The text stops at 3. to leave the rest of that version open.
    EXPECT_THAT(log, testing::HasSubstr("event 8 10 0 1 [] []\n"
                                        "event 4 4 3 0 [HW] [DOV7206]\n"
                                        "event 4 4 3 0 [MAIN] [5.12.34]\n"
                                        "event 4 4 3 0 [OCR] [12.07]\n"
                                        "event 4 4 3 0 [GLIB] [3."));
    EXPECT_THAT(log, testing::EndsWith("event 4 4 3 0 [DOV_IMG] []\n"
                                       "event 4 4 2 1 [] [FRONT]\n"
                                       "event 4 4 2 0 [] [REAR]\n"
                                       "event 4 4 2 1 [] [MICR]\n"
                                       "event 4 4 2 1 [] [OCR]\n"
                                       "event 4 4 2 1 [] [INKJET]\n"
                                       "event 4 5 7206 0 [] [1234567]\n"
                                       "event 8 10 0 0 [] []\n"
                                       "event 8 9 0 0 [dov_usb.dll] []\n"));
}

TEST_F(QualityEvents, FollowEachSingleDocument) {
    EXPECT_EQ(Handle(), DOV_ERR_NO_DOCUMENT);
    EXPECT_THAT(TakeEvents(), ElementsAre());

    reader.load({.number = 1, .magnetic = "E1??4"});
    ASSERT_EQ(Handle(), 0);
    char text[16];
    uint32_t size = sizeof text;
    EXPECT_EQ(DOV_OF(library, DOV_ReceiveCodeline)(kHandle, id, text, &size), 5);
    EXPECT_EQ(Free(), 0);
    EXPECT_THAT(TakeEvents(), ElementsAre("event 512 512 8 1", "event 512 513 8 2",
                                          "event 128 128 8 1", "event 256 256 8 1"));

    reader.load(sim::SampleSheet(2), Mishap::Jam);
    EXPECT_EQ(Handle(), DOV_ERR_READER_1);
    EXPECT_EQ(Handle(), DOV_ERR_READER_1); // this one never comes to an id
    EXPECT_EQ(DOV_OF(library, DOV_Reset)(kHandle, DOV_RESET_DOCUMENTS), 0);
    EXPECT_THAT(TakeEvents(), ElementsAre("event 2 2 0 4", "event 256 256 0 0", "event 2 2 2 4",
                                          "event 256 256 0 2"));
}

TEST_F(QualityEvents, ARunReportsItsImagesItsDocumentsAndItsEnd) {
    // With this register set, the double feed is reported as an event but the run still ends with
    // DOV_ERR_DOC_DONE.
    ASSERT_EQ(DOV_OF(library, DOV_SetRegister_General)(kHandle, 1, 1, 1, 0, 0, 0), 0);
    reader.load(sim::SampleSheet(1), Mishap::DoubleFeed);
    uint32_t handled = 0;
    EXPECT_EQ(
        DOV_OF(library, DOV_AutoDocHandle)(kHandle, 0, kBothSides, DOV_FMT_JPEG, "c", 1, &handled),
        DOV_ERR_DOC_DONE);
    EXPECT_THAT(TakeEvents(),
                ElementsAre(StartsWith("image front 140"), StartsWith("image rear 140"),
                            "event 2 2 1 8", "event 256 256 8 1"));
}

// The older generation's batch, single acquisition and reset, each with its own workers.
TEST_F(QualityEvents, TheOlderGenerationReportsEachDocumentAndEachEnd) {
    DOV_OF(library, DOV_Close_Device)(kHandle);
    Attach({.model = "DOV7200"});
    ASSERT_EQ(library.Open(), 0);
    TakeEvents();

    reader.load(sim::SampleSheet(1));
    reader.load(sim::SampleSheet(2), Mishap::DoubleFeed);
    uint32_t handled = 0;
    EXPECT_EQ(
        DOV_OF(library, DOV_AutoDocHandle)(kHandle, 0, kBothSides, DOV_FMT_JPEG, "c", 1, &handled),
        DOV_ERR_DOUBLE_FEED);
    // The workers' image stages take turns in no fixed order. The batch ends last, naming the last
    // document fed and the flags of the last codeline kept.
    std::vector<std::string> events = TakeEvents();
    // The calls of back and pop_back need a list that is not empty, so a wrong count ends the test
    // here.
    ASSERT_EQ(events.size(), 5U);
    EXPECT_EQ(events.back(), "event 256 256 8 2");
    events.pop_back();
    EXPECT_THAT(events,
                testing::UnorderedElementsAre(StartsWith("image front"), StartsWith("image rear"),
                                              "event 128 128 8 1", "event 2 2 2 8"));

    ASSERT_EQ(DOV_OF(library, DOV_Reset)(kHandle, 32), 0); // clears the double feed
    reader.load({.number = 3, .magnetic = "E1??4"});
    char text[256];
    uint32_t size = sizeof text;
    EXPECT_EQ(DOV_OF(library, DOV_SingleDocAcq)(kHandle, DOV_FMT_BMP, "front.bmp", nullptr, nullptr,
                                                text, &size),
              DOV_ERR_CODELINE_REJECTS);
    EXPECT_THAT(TakeEvents(),
                ElementsAre("event 512 512 8 1", "event 512 513 8 2", StartsWith("image front"),
                            "event 128 128 8 3", "event 256 256 8 3"));

    // Freed newest first; the batch then names the oldest.
    reader.load(sim::SampleSheet(4));
    reader.load(sim::SampleSheet(5));
    ASSERT_EQ(Handle(), 0);
    ASSERT_EQ(Handle(), 0);
    EXPECT_EQ(DOV_OF(library, DOV_Reset)(kHandle, DOV_RESET_DOCUMENTS), 0);
    EXPECT_THAT(TakeEvents(),
                ElementsAre("event 128 128 0 5", "event 128 128 0 4", "event 256 256 0 4"));
}

// An application may keep the image library after this one is gone. What it decodes then is no
// longer shown to the image-quality library, through hooks that went with this one.
TEST_F(QualityEvents, SeeNoImageThatIsDecodedAfterTheLibraryIsUnloaded) {
    // The test's own hold on the image library keeps it, and the address in convert, usable after
    // library.Unload().
    const auto glib =
        platform::Module::Load(library.folder() / platform::LibraryFileName("dov_glib"));
    const auto convert = glib.Symbol<decltype(&DOV_ConvertImage)>("DOV_ConvertImage");
    reader.loadSamples(1);
    ASSERT_EQ(Handle(), 0);
    Bytes raw(8 << 20);
    auto size = static_cast<uint32_t>(raw.size());
    ASSERT_EQ(DOV_OF(library, DOV_ReceiveImage)(kHandle, DOV_SEL_FRONT, id, raw.data(), &size), 0);
    ASSERT_EQ(Free(), 0);
    TakeEvents();
    // The same call while the library is still loaded. It shows that decoding this image does get
    // logged, without which the empty list at the end would prove nothing.
    ASSERT_EQ(convert(0, raw.data(), DOV_FMT_BMP, nullptr, "front.bmp", 0), 0);
    EXPECT_THAT(TakeEvents(), ElementsAre(StartsWith("image front")));

    DOV_OF(library, DOV_Close_Device)(kHandle);
    library.Unload();
    TakeEvents();
    ASSERT_EQ(convert(0, raw.data(), DOV_FMT_BMP, nullptr, "front.bmp", 0), 0);
    EXPECT_THAT(TakeEvents(), testing::IsEmpty());
}

} // namespace
} // namespace dov::test
