// Whole batches, from the hopper to the application's pixels.
#include "source_fixture.h"

#include <algorithm>

namespace dov::test {
namespace {

using Way = std::tuple<std::string, TW_UINT16>; // model, pixel type

class EveryWay : public OpenSource, public testing::WithParamInterface<Way> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // here and the model can go to the base class.
    EveryWay() : OpenSource({.model = std::get<0>(GetParam())}) {}
};

// Works on a copy, since the image is passed by value. A grey of 127 becomes 0 and 128 becomes
// 255.
sim::Image Thresholded(sim::Image image) {
    for (uint8_t& pixel : image.pixels)
        pixel = pixel < 128 ? 0 : 255;
    return image;
}

// The expected page for a pixel type. Black and white has no view of its own here: it is the grey
// page cut at mid-grey, so small differences along edges are left to the tolerance in Near.
sim::Image Original(int number, sim::Side side, TW_UINT16 pixelType) {
    const sim::Image page =
        sim::SamplePage(number, side, pixelType == TWPT_RGB ? sim::View::Colour : sim::View::Grey);
    return pixelType == TWPT_BW ? Thresholded(page) : page;
}

bool Older(const std::string& model) {
    return model == "DOV7210";
}

// An older reader's image keeps a rim of the black background, a few dots wide, at its edges.
sim::Image Seen(const std::string& model, const sim::Image& image) {
    constexpr int kRim = 4;
    if (!Older(model))
        return image;
    // Takes the rim off all four sides: an image of 1400 x 640 dots keeps 1392 x 632, starting at
    // dot (4, 4).
    return sim::Crop(image, {kRim, kRim, image.width - 2 * kRim, image.height - 2 * kRim});
}

// Each older colour scan line has one colour, the others coming from the lines beside it: edges in
// colour have fringes.
double Near(const std::string& model, TW_UINT16 pixelType) {
    // The largest difference from the original that still passes, 6 for an older reader's colour
    // and 4 otherwise.
    return Older(model) && pixelType == TWPT_RGB ? 6 : 4;
}

// The settings are chosen once and hold for all three transfers, so a difference between the laps
// comes from the mechanism alone. Each lap loads three fresh sheets and expects six sides.
TEST_P(EveryWay, ADuplexBatchArrivesCompleteInOrderAndUprightByEachTransfer) {
    const TW_UINT16 pixelType = std::get<1>(GetParam());
    app.Choose(CAP_DUPLEXENABLED, 1);
    app.Choose(ICAP_XRESOLUTION, 200);
    app.Choose(ICAP_PIXELTYPE, pixelType);
    app.Choose(CCAP_ENABLE_MAGNETIC_CODELINE, CTW_MICR);

    for (const TW_UINT16 mechanism : {TWSX_NATIVE, TWSX_MEMORY, TWSX_FILE}) {
        SCOPED_TRACE(mechanism);
        reader.loadSamples(3);
        const std::vector<ScannedSide> sides = Scan(app, mechanism);
        // An assertion that ends the test, because the lines below index the sides up to 5.
        ASSERT_EQ(PagesOf(sides), "1F 1R 2F 2R 3F 3R");
        for (int i = 0; i < 6; ++i) {
            const auto& [info, image, codeline] = sides[i];
            // Even indexes are fronts: i = 4 is the front of sheet 1 + 4 / 2 = 3. A rear side must
            // come with an empty codeline, not with that of its front.
            EXPECT_EQ(codeline, i % 2 == 0 ? sim::SampleCodeline(1 + i / 2) : "");
            EXPECT_EQ((std::vector{info.ImageWidth, info.ImageLength}),
                      (std::vector{image.width, image.height}));
        }
        const TW_IMAGEINFO& info = sides[0].info;
        // Samples per pixel, bits of the last sample and bits per pixel, indexed by the pixel type
        // itself: TWPT_BW is 0, TWPT_GRAY 1 and TWPT_RGB 2. Another order of rows would compare
        // the wrong layout.
        const std::vector<int> layouts[] = {{1, 1, 1}, {1, 8, 8}, {3, 8, 24}};
        // Reading the last sample's depth, index 2 for colour, shows that BitsPerSample is filled
        // for all samples and not just the first.
        EXPECT_EQ(
            (std::vector<int>{info.SamplesPerPixel, info.BitsPerSample[info.SamplesPerPixel - 1],
                              info.BitsPerPixel}),
            layouts[pixelType]);
        EXPECT_EQ(info.PixelType, pixelType);
        EXPECT_THAT((std::vector{ToDouble(info.XResolution), ToDouble(info.YResolution)}),
                    ElementsAre(200, 200));

        const std::string& model = std::get<0>(GetParam());
        // The first front and, below, the last rear are compared with their originals. Between
        // them they catch sides that are exchanged, upside down or damaged late in the batch.
        EXPECT_LT(
            sim::Difference(Seen(model, sides[0].image), Original(1, sim::Side::Front, pixelType)),
            Near(model, pixelType));
        EXPECT_LT(
            sim::Difference(Seen(model, sides[5].image), Original(3, sim::Side::Rear, pixelType)),
            Near(model, pixelType));
    }
    // After three batches no document may be left unfreed in the reader.
    EXPECT_EQ(reader.documentsHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(, EveryWay,
                         testing::Combine(testing::Values("DOV7206", "DOV8210", "DOV7210"),
                                          testing::Values(TWPT_BW, TWPT_GRAY, TWPT_RGB)),
                         [](const auto& way) {
                             // Gives names such as DOV7206_0, the number being the pixel type.
                             // GoogleTest accepts only letters, digits and underscores here.
                             return std::get<0>(way.param) + "_" +
                                    std::to_string(std::get<1>(way.param));
                         });

using Batch = OpenSource;

TEST_F(Batch, ASlowDocumentIsNotOvertaken) {
    // The first cheque's codeline stays "not ready" until the second is read and freed.
    constexpr int kDocumentCommand = 0x90, kFree = 0x20, kReadRegister = 0x92, kReadingState = 0x42,
                  kCodelineState = 0x43;
    // The tap sees each command with its reply and may alter the reply, so one document can be
    // held back without a special sheet.
    reader.setTap([&](const sim::Exchange& command, Bytes& reply) {
        if (command.cmd != kReadRegister || command.arg != kCodelineState)
            return;
        // The ext of a command tells which document it concerns. The first reading-state query
        // belongs to the first cheque, so a codeline query with the same ext is about that cheque.
        const bool isFirst =
            command.ext == reader.exchanges(kReadRegister, kReadingState).at(0).ext;
        // As long as no free command has been sent, the first cheque answers "not ready". A source
        // that waited for it before it freed the second would never get further.
        if (isFirst && reader.exchanges(kDocumentCommand, kFree).empty())
            reply[4] = 1;
    });
    app.Choose(CAP_DUPLEXENABLED, 1);
    app.Choose(CCAP_ENABLE_MAGNETIC_CODELINE, CTW_E13B);
    reader.loadSamples(2);
    const std::vector<ScannedSide> sides = Scan(app);
    ASSERT_EQ(PagesOf(sides), "1F 1R 2F 2R");
    EXPECT_EQ(sides[0].codeline, sim::SampleCodeline(1));
    const std::vector<sim::Exchange> freed = reader.exchanges(kDocumentCommand, kFree);
    // The second document, with the higher ext, was freed first, yet the sides above came out in
    // order: the source reads ahead but delivers in sequence.
    EXPECT_GT(freed.at(0).ext, freed.at(1).ext);
}

TEST_F(Batch, NoMoreDocumentsAreFedThanTheApplicationWillTake) {
    // CAP_XFERCOUNT counts sides, not sheets: three sides in duplex need two sheets, so "1F 1R 2F"
    // leaves two of the four in the hopper. A count of -1 sets no limit, but without automatic
    // feeding one sheet is taken. A count of 9 ends when the hopper is empty.
    const struct {
        int count;
        bool duplex;
        bool autoFeed;
        const char* pages;
        int left;
    } cases[] = {
        {2, false, true, "1F 2F", 2},       {3, true, true, "1F 1R 2F", 2},
        {2, true, true, "1F 1R", 3},        {-1, true, false, "1F 1R", 3},
        {9, false, true, "1F 2F 3F 4F", 0},
    };
    for (const auto& test : cases) {
        // Most cases leave sheets behind, which would otherwise be fed first in the next one.
        reader.emptyHopper();
        reader.loadSamples(4);
        app.Choose(CAP_XFERCOUNT, test.count);
        app.Choose(CAP_DUPLEXENABLED, test.duplex);
        app.Choose(CAP_AUTOFEED, test.autoFeed);
        EXPECT_EQ(PagesOf(Scan(app)), test.pages);
        EXPECT_EQ(reader.sheetsInHopper(), test.left) << test.pages;
    }
}

TEST_F(Batch, TheFeederWaitsForASlowApplicationWhichMayGiveUp) {
    reader.loadSamples(8);
    Require(app.Enable());
    // Nothing is transferred here, so the feeder must stop by itself once its read-ahead is full
    // and the reader has been relieved of its documents.
    ASSERT_TRUE(
        Eventually([&] { return reader.pocketed().size() >= 4 && reader.documentsHeld() == 0; }));
    EXPECT_EQ(app.Pending(MSG_RESET), 0);
    Require(app.Disable());
    // Takes what the abandoned acquisition has posted before the next scan looks for its own
    // messages.
    app.Messages();
    // The reset discarded the sheets already read. Starting at 5 also shows that exactly four had
    // been fed, where the wait above asks for at least four.
    EXPECT_EQ(PagesOf(Scan(app)), "5F 6F 7F 8F");
}

TEST_F(Batch, ScansInCentimetres) {
    app.Choose(ICAP_UNITS, TWUN_CENTIMETERS);
    // 40 dots per centimetre is not on offer; the nearest is 100 dpi, which is 100 / 2.54 = 39.37.
    EXPECT_EQ(app.Set(ICAP_XRESOLUTION, One(TWTY_FIX32, 40)), kAdjusted);
    reader.loadSamples(1);
    const std::vector<ScannedSide> sides = Scan(app);
    ASSERT_EQ(PagesOf(sides), "1F");
    EXPECT_NEAR(ToDouble(sides[0].info.XResolution), 100 / 2.54, 1e-4);
    // A cheque is 1400 dots wide at 200 dpi, hence 700 at 100 dpi.
    EXPECT_NEAR(sides[0].image.width, 700, 4);
}

// The example and all that it loads, in a folder of the test's own, where the source's settings
// switch its log on.
std::filesystem::path InstallExample() {
    std::filesystem::path folder = std::filesystem::absolute("example");
    const std::string files[] = {platform::ProgramFileName("dov_twain"),
                                 "dov_ds.ds",
                                 platform::LibraryFileName("twaindsm"),
                                 platform::LibraryFileName("dov_usb"),
                                 platform::LibraryFileName("dov_glib"),
                                 platform::LibraryFileName("dov_img"),
                                 platform::LibraryFileName("dov_simdrv"),
                                 platform::LibraryFileName("GSRMSDll"),
                                 platform::LibraryFileName("SRBARCODE"),
                                 "DovFont",
                                 "DOVFont"};
    // Windows has a source manager of its own, and one font folder under both names.
    for (const std::string& file : files) {
        // Where names ignore case, DOVFont is found as the DovFont installed just before and is
        // skipped. Files that the platform does not have are skipped too.
        if (std::filesystem::exists(BinFolder() / file) && !std::filesystem::exists(folder / file))
            Install(folder, {file});
    }
    WriteText(folder / "dov_ds.ini", "[DEBUG]\nLEVEL=1\n");
    return folder;
}

TEST_F(ReaderTest, TheExampleScansTheHopperAndKeepsToTheStates) {
    const std::filesystem::path example = InstallExample();
    // Set in this process and inherited by the program that it starts.
    SetEnvironment("DOV_SIM_HOPPER", "2");
    SetEnvironment("DOV_SIM_RATE", "0");
    const ProgramResult result = RunProgram("dov_twain", "out", example);
    EXPECT_TRUE(result.succeeded) << result.output;
    EXPECT_THAT(FileNamesIn("out"),
                ElementsAre("000001.front.jpg", "000001.rear.jpg", "000001.txt", "000002.front.jpg",
                            "000002.rear.jpg", "000002.txt"));
    EXPECT_THAT(ReadText("out/000002.txt"), HasSubstr(sim::SampleCodeline(2)));
    EXPECT_THAT(ReadText("out/000002.rear.jpg"), testing::StartsWith("\xFF\xD8"));

    // Each failure leaves it in another state: 4 (a model that the source does not serve, or an
    // empty hopper), 6 (a side that cannot be written) and 7 (a codeline that cannot be written).
    // From each it steps down to the end.
    const struct {
        const char* reader;
        const char* hopper;
        const char* blocked;
        const char* says;
    } failures[] = {
        {"DOV7200", "2", nullptr, "the source does not serve its model (the older DOV7200"},
        {"DOV7206", "0", nullptr, "the hopper is empty"},
        {"DOV7206", "2", "000002.rear.jpg", "the reader or the output folder failed"},
        {"DOV7206", "2", "000001.txt", "cannot write"},
    };
    for (const auto& failure : failures) {
        std::filesystem::remove_all("out");
        // A folder that bears the output file's name makes that one file impossible to write,
        // while its neighbours still succeed.
        if (failure.blocked != nullptr)
            std::filesystem::create_directories(std::filesystem::path("out") / failure.blocked);
        SetEnvironment("DOV_SIM_READER", failure.reader);
        SetEnvironment("DOV_SIM_HOPPER", failure.hopper);
        const ProgramResult failed = RunProgram("dov_twain", "out", example);
        EXPECT_FALSE(failed.succeeded) << failure.says;
        EXPECT_THAT(failed.output, HasSubstr(failure.says));
    }

    const std::vector<std::string> sent = TripletsInLog();
    // Five runs are in the log. The good one and those that fail in states 6 and 7 had enabled the
    // source and must disable it; the two that fail in state 4 never did. All five close it.
    EXPECT_EQ(std::ranges::count(sent, "DAT_USERINTERFACE MSG_DISABLEDS OPEN_4"), 3);
    EXPECT_EQ(std::ranges::count(sent, "DAT_IDENTITY MSG_CLOSEDS LOADED_3"), 5);
    EXPECT_THAT(sent, testing::Not(testing::Contains(HasSubstr("TWCC_SEQERROR"))));
}

} // namespace
} // namespace dov::test
