// Automatic runs with host image processing.
#include "host_images_fixture.h"

namespace dov::test {
namespace {

using testing::ElementsAre;

// Sheets are loaded into the feeder, Run takes them all in one call, and the tests then look at
// the files in "out". Numbering starts at 1 and fills ten digits; the letters after it name the
// side or window. OpenA4 writes default registers, so SetUp sets its own only after it. A run that
// has used up its sheets ends with 1006, which is the normal result here.
class HostRuns : public HostImagesTest {
protected:
    void SetUp() override {
        OpenA4("[IMAGE2]\nDESKEW=1\n");
        SetDecode({.mod = 1, .otyp = 4});
        SetImage({.windows = {0, 0, 20, 6, 0, 0, 0, 0}});
        std::filesystem::create_directory("out");
        ASSERT_EQ(DOV_SetImgPath("out"), 0);
    }

    static DOV_RESULT Run(uint32_t options, uint8_t format, const char* prefix = "") {
        uint32_t handled = 0;
        return DOV_AutoDocHandle(kHandle, 0, options, format, prefix, 1, &handled);
    }
};

TEST_F(HostRuns, EachFileHoldsItsOwnDocument) {
    // The skews are -4, -2, 0, 2 and 4 degrees, so a page processed with its neighbour's angle or
    // frame would show.
    for (int number = 1; number <= 5; ++number)
        reader.load(Askew(number, 2 * number - 6));
    ASSERT_EQ(Run(DOV_SEL_FRONT | DOV_SEL_REAR | DOV_SEL_WINDOW1, DOV_FMT_BMP), 1006);

    // Five documents with four files each: text, front, rear and window.
    EXPECT_EQ(FileNamesIn("out").size(), 20U);
    for (int number = 1; number <= 5; ++number) {
        const std::string base = "out/000000000" + std::to_string(number);
        EXPECT_EQ(ReadText(base + ".txt"), "o" + sim::SampleCodeline(number));
        EXPECT_EQ(sim::Identify(sim::ReadBmp(base + "f.bmp")),
                  (sim::PageIdentity{number, sim::Side::Front}));
        EXPECT_EQ(sim::Identify(sim::ReadBmp(base + "r.bmp")),
                  (sim::PageIdentity{number, sim::Side::Rear}));
        // The window is 20 units wide, at 16 dots each.
        EXPECT_EQ(sim::ReadBmp(base + "w1.bmp").width, 320);
    }
}

TEST_F(HostRuns, AWindowNeedsNoFrontFile) {
    reader.loadSamples(1);
    ASSERT_EQ(Run(DOV_SEL_WINDOW1, DOV_FMT_JPEG), 1006);
    // The window is cut from the front, which therefore has to be processed, but no file of it may
    // be left behind.
    EXPECT_THAT(FileNamesIn("out"), ElementsAre("0000000001.txt", "0000000001w1.jpg"));
}

TEST_F(HostRuns, ATiffFileIsThresholdedAtMidGreyAndKeepsItsResolution) {
    reader.loadSamples(1);
    ASSERT_EQ(Run(DOV_SEL_FRONT, DOV_FMT_TIFF_G4), 1006);
    Feed(sim::SampleSheet(1));
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
    // The same page, fed singly, has to give the same file byte for byte, resolution included.
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files.
    EXPECT_TRUE(ReadBytes("out/0000000001f.tif") == Saved(DOV_SEL_FRONT, DOV_FMT_TIFF_G4));
}

TEST_F(HostRuns, AFailureEndsTheRunAndLeavesAReaderThatScans) {
    reader.loadSamples(1);
    EXPECT_EQ(Run(DOV_SEL_FRONT | DOV_SEL_UV_PAIR_FRONT, DOV_FMT_BMP), 1025);
    reader.loadSamples(1);
    // The prefix leads into a folder that does not exist, so the file cannot be written. Sheets
    // are loaded again for the next run, which has to work as usual.
    EXPECT_EQ(Run(DOV_SEL_FRONT | DOV_SEL_REAR, DOV_FMT_BMP, "missing/"), -1000);
    reader.loadSamples(1);
    EXPECT_EQ(Run(DOV_SEL_FRONT, DOV_FMT_BMP), 1006);
}

// Any newer reader can leave its images to the host, and so can one that runs a chain.
TEST_F(HostRuns, AChainWritesWhatTheHostProcessed) {
    Open({.model = "DOV7206"}, "[IMAGE2]\nDOV7206=1\n");
    // Open, unlike OpenA4, leaves the image register alone, so it has to be set here.
    SetImage({});
    ASSERT_EQ(DOV_SetImgPath("out"), 0);
    ASSERT_EQ(DOV_SetRegister_General(kHandle, 1, 4, 0, 0, 0, 0), 0);
    reader.loadSamples(2);
    ASSERT_EQ(DOV_AutoDocHandleEx(kHandle, 0, DOV_SEL_FRONT | DOV_SEL_REAR, DOV_FMT_BMP, "", 1,
                                  nullptr, nullptr),
              0);
    // The second document is the one to check: its files show that the chain went on past the
    // first.
    EXPECT_EQ(sim::Identify(sim::ReadBmp("out/0000000002f.bmp")),
              (sim::PageIdentity{2, sim::Side::Front}));
    EXPECT_EQ(sim::Identify(sim::ReadBmp("out/0000000002r.bmp")),
              (sim::PageIdentity{2, sim::Side::Rear}));
}

} // namespace
} // namespace dov::test
