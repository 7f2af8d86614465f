// One image: its processing, its transfer and its extended information.
#include <numeric>

#include "source_fixture.h"

namespace dov::test {
namespace {

using testing::DoubleNear;
using testing::Field;
using testing::StartsWith;

const ExtInfo kNotAvailable{TWRC_DATANOTAVAILABLE};

// Number and Words fill one field each and leave the rest, the return code among them, at their
// defaults.
ExtInfo Number(double number) {
    return {.number = number};
}
ExtInfo Words(std::string text) {
    return {.text = std::move(text)};
}

// The 0.0 makes the sum and the division run in floating point. Black is 0 and white 255, so a
// mean of 30 in a black and white image means that about 12% of it is white.
double Mean(const sim::Image& image) {
    return std::accumulate(image.pixels.begin(), image.pixels.end(), 0.0) / image.pixels.size();
}

// Row y of the result is column y of the source read from the bottom up, so the bottom left dot
// becomes the top left one. A cheque of 1400 x 640 gives 640 x 1400. Pixels are appended row by
// row, so the loops cannot be exchanged.
sim::Image TurnedClockwise(const sim::Image& image) {
    sim::Image turned{.width = image.height, .height = image.width};
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x)
            turned.pixels.push_back(image.at(y, image.height - 1 - x));
    }
    return turned;
}

class OneImage : public OpenSource {
protected:
    using OpenSource::OpenSource;

    // The at() throws if no side arrived, so a failed scan ends the test instead of reading past
    // the end. Settings stay as the test left them, and calls may follow each other.
    sim::Image ScanOne(sim::Sheet sheet = sim::SampleSheet(1)) {
        reader.load(std::move(sheet));
        return Scan(app).at(0).image;
    }

    // Leaves the source in state 7.
    void TransferFront(sim::Sheet sheet) {
        // Gives up an image still waiting from an earlier call, so the helper can be called
        // repeatedly.
        app.Abandon();
        reader.load(std::move(sheet));
        Require(app.Enable());
        Require(TransferNatively(), kTransferDone);
    }

    // Straightening cuts away the background that it uncovers, down to the paper, so a skewed
    // sheet comes cut whatever border detection says; one that lies straight is not turned.
    void ExpectStraighteningCutsOnlyASkewedSheet() {
        app.Choose(ICAP_AUTOMATICBORDERDETECTION, 0);
        app.Choose(ICAP_AUTOMATICDESKEW, 1);
        const sim::Image paper = sim::SamplePage(1, sim::Side::Front);
        sim::Sheet skewed = sim::SampleSheet(1);
        skewed.skew = 3;
        const sim::Image cut = ScanOne(skewed);
        EXPECT_NEAR(cut.width, paper.width, 4);
        EXPECT_NEAR(cut.height, paper.height, 4);
        // The straight sheet keeps its background, more than 40 dots in height, because border
        // detection is off and there was nothing to straighten.
        EXPECT_GT(ScanOne().height, paper.height + 40);
    }
};

class A4Image : public OneImage {
protected:
    // This model starts at 300 dpi, while the sample pages that the tests compare with are drawn
    // at 200.
    A4Image() : OneImage({.model = "DOV8210"}) { app.Choose(ICAP_XRESOLUTION, 200); }
};

TEST_F(OneImage, BrightnessAndThresholdActOnTheirOwnPixelTypes) {
    const double grey = Mean(ScanOne());
    app.Choose(ICAP_THRESHOLD, 250);
    app.Choose(ICAP_BRIGHTNESS, -9);
    // Exactly equal, not just near: in grey the threshold must change nothing, and a brightness of
    // -9 has no effect on the mean either.
    EXPECT_EQ(Mean(ScanOne()), grey);
    app.Choose(ICAP_BRIGHTNESS, -300);
    EXPECT_LT(Mean(ScanOne()), grey - 20);

    app.Choose(ICAP_PIXELTYPE, TWPT_BW);
    // The threshold of 250, which grey ignored, now applies and turns nearly everything black.
    EXPECT_LT(Mean(ScanOne()), 30);
    app.Choose(ICAP_THRESHOLD, 128);
    // The brightness of -300 is still set. The image is mostly white all the same, so the
    // threshold alone decides in black and white.
    EXPECT_GT(Mean(ScanOne()), 200);
}

TEST_F(OneImage, BordersAreKeptWhenDetectionIsOff) {
    const sim::Image cropped = ScanOne();
    app.Choose(ICAP_AUTOMATICBORDERDETECTION, 0);
    const sim::Image whole = ScanOne();
    EXPECT_GT(whole.width, cropped.width + 10);
    EXPECT_GT(whole.height, cropped.height + 10);
}

// The A4 reader leaves its images to the host, which crops them only while border detection is on.
TEST_F(A4Image, BordersAreKeptWhenDetectionIsOff) {
    // In dots at 200 dpi. With detection off, the image is as wide as the bed, whatever the sheet.
    constexpr int kBedWidth = 1728;
    const sim::Image cheque = sim::SamplePage(1, sim::Side::Front);
    EXPECT_LT(sim::Difference(ScanOne(), cheque), 4);
    app.Choose(ICAP_AUTOMATICBORDERDETECTION, 0);
    const sim::Image whole = ScanOne();
    EXPECT_EQ(whole.width, kBedWidth);
    // Cutting the background away gives the cheque again, so only the border was added and the
    // content was not touched.
    EXPECT_LT(sim::Difference(sim::CutToPaper(whole), cheque), 4);
}

TEST_F(OneImage, StraighteningCutsASkewedSheetWithoutBorderDetection) {
    ExpectStraighteningCutsOnlyASkewedSheet();
}

TEST_F(A4Image, StraighteningCutsASkewedSheetWithoutBorderDetection) {
    ExpectStraighteningCutsOnlyASkewedSheet();
}

TEST_F(A4Image, IsTurnedByItsShapeOrAsAsked) {
    const sim::Image cheque = sim::SamplePage(1, sim::Side::Front);
    // Automatic rotation is on unless switched off. A cheque fed on its end comes back lying,
    // while the upright A4 page below stays as it is.
    EXPECT_LT(sim::Difference(ScanOne({.front = TurnedClockwise(cheque)}), cheque), 4);
    const sim::Image page = sim::SamplePage(1, sim::Side::Front, sim::View::Grey, sim::Format::A4);
    EXPECT_LT(sim::Difference(ScanOne({.front = page}), page), 4);

    // With the automatic turn off, the requested orientation decides, and TWOR_ROT90 turns
    // clockwise.
    app.Choose(ICAP_AUTOMATICROTATE, 0);
    app.Choose(ICAP_ORIENTATION, TWOR_ROT90);
    EXPECT_LT(sim::Difference(ScanOne(), TurnedClockwise(cheque)), 4);
}

// A cheque reader sees a cheque on its end. When the host processes its images, the device library
// turns each side upright before the source turns it as the application asks.
TEST_F(ReaderTest, AChequeReaderWhoseImagesTheHostProcessesGivesThemUpright) {
    // Written before the application opens the source, so the setting is there when the libraries
    // load.
    WriteText("dov_dll.ini", "[IMAGE2]\nDOV7206=1\n");
    TwainApplication app;
    Require(app.Open());
    app.Choose(CAP_DUPLEXENABLED, 1);
    reader.loadSamples(2);
    EXPECT_EQ(PagesOf(Scan(app)), "1F 1R 2F 2R");

    app.Choose(ICAP_AUTOMATICROTATE, 0);
    app.Choose(ICAP_ORIENTATION, TWOR_ROT90);
    // One sheet, numbered 3. Duplex is still on, hence two sides.
    reader.loadSamples(1, 3);
    const std::vector<ScannedSide> sides = Scan(app);
    ASSERT_EQ(sides.size(), 2U);
    EXPECT_LT(
        sim::Difference(sides[0].image, TurnedClockwise(sim::SamplePage(3, sim::Side::Front))), 4);
}

TEST_F(A4Image, IsStraightenedAndComesAt300Dpi) {
    app.Choose(ICAP_AUTOMATICDESKEW, 1);
    app.Choose(ICAP_XRESOLUTION, 300);
    sim::Sheet sheet = sim::SampleSheet(5);
    sheet.skew = 3;
    const sim::Image image = ScanOne(sheet);
    EXPECT_EQ(sim::Identify(image), (sim::PageIdentity{5, sim::Side::Front}));
    // 1400 x 640 dots at 200 dpi are 2100 x 960 at 300. The tolerance of 12 dots leaves room for
    // the straightening.
    EXPECT_NEAR(image.width, 2100, 12);
    EXPECT_NEAR(image.height, 960, 12);
}

TEST_F(OneImage, MemoryStripsHoldWholeRowsAndContinue) {
    reader.loadSamples(1);
    Require(app.Enable());
    TW_IMAGEINFO info{};
    Require(app.Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info));
    // A row is padded to a multiple of four bytes, at one byte per grey pixel: 1401 dots would
    // take 1404.
    const TW_UINT32 row = (info.ImageWidth + 3) / 4 * 4;
    const platform::GlobalBlock buffer(platform::AllocateGlobal(row * info.ImageLength));
    const auto strip = [&](TW_UINT32 flags, TW_UINT32 length) {
        TW_IMAGEMEMXFER record{.Memory = {flags, length, buffer.get()}};
        const Outcome outcome = app.Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &record);
        // The unary plus turns each field into a plain value, since a reference to a field of a
        // packed TWAIN record might be misaligned.
        return std::tuple<Outcome, int, int>(outcome, +record.YOffset, +record.Rows);
    };
    // The first call says who owns the memory but not whether it is a pointer or a handle, and
    // fails. The second has one byte too few for a row, and succeeds with no rows. Neither moves
    // the transfer on, so the third starts at row 0.
    EXPECT_EQ(strip(TWMF_APPOWNS, row), std::tuple(Failure(TWCC_OPERATIONERROR), 0, 0));
    EXPECT_EQ(strip(TWMF_POINTER, row - 1), std::tuple(kSuccess, 0, 0));
    // One byte short of 31 rows, so 30 whole ones come and no part of another.
    EXPECT_EQ(strip(TWMF_HANDLE, 31 * row - 1), std::tuple(kSuccess, 0, 30));
    // Once strips are being taken, the source is past the state in which it describes the image.
    EXPECT_EQ(app.Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), Failure(TWCC_SEQERROR));
    // The buffer has room for the whole image, but the strip goes on at row 30 and holds only the
    // rest, which ends the transfer.
    EXPECT_EQ(strip(TWMF_POINTER, row * info.ImageLength),
              std::tuple(kTransferDone, 30, info.ImageLength - 30));
}

TEST_F(OneImage, AFileThatCannotBeWrittenCanBeAskedForAgain) {
    // Takes a copy, because the call needs a record that it can write to.
    const auto save = [&](TW_SETUPFILEXFER setup) {
        Require(app.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup));
        return app.Call(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr);
    };
    const auto scanTo = [&](const TW_SETUPFILEXFER& setup) {
        reader.loadSamples(1);
        Require(app.Enable());
        // A failed write must leave the image waiting. The second save, to a good path, asks for
        // the same image without another scan.
        EXPECT_EQ(save({"no/such/folder", setup.Format}), Failure(TWCC_OPERATIONERROR));
        EXPECT_EQ(save(setup), kTransferDone);
        app.Abandon();
        return ReadText(setup.FileName);
    };
    const std::string medium = scanTo({"medium.jpg", TWFF_JFIF});
    EXPECT_THAT(medium, StartsWith("\xFF\xD8"));
    app.Choose(ICAP_JPEGQUALITY, TWJQ_HIGH);
    // The same sheet again, so the larger file is due to the higher quality. The first was saved
    // at the default quality.
    EXPECT_GT(scanTo({"high.jpg", TWFF_JFIF}).size(), medium.size());
    app.Choose(ICAP_PIXELTYPE, TWPT_BW);
    EXPECT_THAT(scanTo({"side.tif", TWFF_TIFF}), StartsWith("II*"));
}

TEST_F(OneImage, ExtendedInformationDescribesEachSide) {
    app.Choose(CAP_DUPLEXENABLED, 1);
    app.Choose(CCAP_ENABLE_MAGNETIC_CODELINE, CTW_MICR);
    // An acquisition that is given up after a front side must not make the next front page 2.
    reader.loadSamples(1);
    Require(app.Enable());
    // The leading C names the font, CMC7, and is not part of the text: "12?45" remains, five
    // characters long, with the unread character kept as a question mark.
    TransferFront({.number = 1, .magnetic = "C12?45"});

    const std::vector<TW_UINT16> items{TWEI_DOCUMENTNUMBER,
                                       TWEI_PAGENUMBER,
                                       TWEI_CAMERA,
                                       CTWEI_MAGNETIC_CODELINE,
                                       CTWEI_MAGNETIC_CODELINE_FONT,
                                       CTWEI_MAGNETIC_CODELINE_LENGTH};
    EXPECT_THAT(GetExtInfo(app, items), ElementsAre(Number(2), Number(1), Words("TOP"),
                                                    Words("12?45"), Number(CTW_CMC7), Number(5)));
    // An item asked for twice is answered once, and the repetition gets kNotAvailable. An unknown
    // item is marked in its own place and does not spoil the others.
    EXPECT_THAT(GetExtInfo(app, {CTWEI_MAGNETIC_CODELINE, 0x8009, CTWEI_MAGNETIC_CODELINE,
                                 TWEI_BARCODETEXT, CTWEI_OPTICAL_CODELINE, TWEI_FRAME}),
                ElementsAre(Words("12?45"), ExtInfo{TWRC_INFONOTSUPPORTED}, kNotAvailable,
                            kNotAvailable, kNotAvailable, Number(8 + 17545 / 65536.0)));

    // Ends the front side, which brings up the rear of the same document: still number 2, now page
    // 2, and without a codeline.
    app.Pending(MSG_ENDXFER);
    Require(TransferNatively(), kTransferDone);
    EXPECT_THAT(GetExtInfo(app, items), ElementsAre(Number(2), Number(2), Words("BOTTOM"),
                                                    kNotAvailable, kNotAvailable, kNotAvailable));
}

const std::vector<TW_UINT16> kOpticalItems{CTWEI_OPTICAL_CODELINE, CTWEI_OPTICAL_CODELINE_FONT,
                                           CTWEI_OPTICAL_CODELINE_LEFT, CTWEI_OPTICAL_CODELINE_TOP};

TEST_F(OneImage, TheReaderReadsAnOpticalCodelineItself) {
    app.Choose(CCAP_ENABLE_OPTICAL_CODELINE, CTW_OCRB);
    TransferFront({.number = 1, .optical = "b0123456"});
    // The b stands for OCR-B and is taken off the text. No position comes with a codeline that the
    // reader has read itself.
    EXPECT_THAT(GetExtInfo(app, kOpticalItems),
                ElementsAre(Words("0123456"), Number(CTW_OCRB), kNotAvailable, kNotAvailable));
}

TEST_F(A4Image, TheHostReadsAnOpticalCodelineInItsFrame) {
    // Frames are measured from the right and bottom edges of the 1400 x 640 dots of a cheque.
    const sim::Frame line = sim::SampleCodelineFrame();
    // At 200 dpi, 200 dots are 2.54 cm.
    const auto cm = [](int dots) { return dots / 200.0 * 2.54; };
    const double left = cm(1400 - line.x), top = cm(640 - line.y);
    // Left and top are greater than right and bottom, since distances shrink towards the far
    // corner. The margin around the line is 0.3 cm, and 0.2 cm at the bottom.
    const CapValue around =
        Frame({left + 0.3, top + 0.3, left - cm(line.width) - 0.3, top - cm(line.height) - 0.2});

    app.Choose(ICAP_UNITS, TWUN_CENTIMETERS);
    app.Choose(CCAP_ENABLE_OPTICAL_CODELINE, CTW_E13B);
    // With no frame given the host must find the line by itself, and with one it must report the
    // same position, measured on the whole image and not within the frame.
    for (const CapValue& frames : {Array(TWTY_FRAME, {}), around}) {
        SCOPED_TRACE(frames);
        // The previous lap left the source in state 7, where the frame cannot be set.
        app.Abandon();
        Require(app.Set(CCAP_FRAME_OPTICAL_CODELINE, frames));
        TransferFront(sim::SampleSheet(7));
        EXPECT_THAT(GetExtInfo(app, kOpticalItems),
                    ElementsAre(Words(sim::SampleCodeline(7)), Number(CTW_E13B),
                                Field(&ExtInfo::number, DoubleNear(left, 0.5)),
                                Field(&ExtInfo::number, DoubleNear(top, 0.5))));
    }

    app.Abandon();
    // A corner 0.3 cm wide and 1 cm high does not hold the codeline, so nothing may be reported:
    // the host must not look outside the frame.
    Require(app.Set(CCAP_FRAME_OPTICAL_CODELINE, Frame({0.3, 1, 0, 0})));
    TransferFront(sim::SampleSheet(7));
    EXPECT_EQ(GetExtInfo(app, kOpticalItems).front(), kNotAvailable);
}

} // namespace
} // namespace dov::test
