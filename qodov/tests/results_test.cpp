/*
 * Scans simulated sheets and checks everything a run hands back: callbacks, decoded text,
 * pictures, files, reports and errors. A test opens a reader, sets parameters, loads sheets and
 * lets a Batch run, which gathers what the callbacks see under each document's index. Pictures are
 * then matched against the sample pages, turned back first where they should come out standing.
 * Tests on OnBothKinds repeat for each model it supplies, and the last test runs the example
 * program as a whole.
 */
#include "fixture.h"

#include "platform/paths.h"

#include <cstring>

namespace dov::test {
namespace {

using testing::ElementsAre;

using Results = Scanning;

// Paths reported by the library carry the platform's separator, so a text comparison needs the
// same one.
std::string InOut(const std::string& name) {
    return std::string("out") + platform::kSeparator + name;
}

// One dot at 200 dpi is 25.4 / 200 mm, hence 254 / 2000 in whole numbers. The result is rounded
// down: 100 dots are 12.7 mm and give 12.
int32_t Millimetres(int dots) {
    return dots * 254 / 2000;
}

TEST_P(OnBothKinds, ABatchYieldsItsCallbacksFilesAndReports) {
    OpenForCheques({.model = GetParam()});
    WriteFilesInto("out");
    reader.loadSamples(4);
    // The four documents get the indices 41 to 44, which serve as keys in the batch and, padded to
    // ten digits, in the file names.
    Batch batch{.firstIndex = 41};
    EXPECT_OK(batch.Run(machine));
    // All the checks come after the close, so files and reports must be complete by then.
    Close(); // straight after the run

    EXPECT_EQ(batch.done, 4U);
    // Four files for each of the four cheques: codeline, front, rear and report.
    EXPECT_EQ(FileNamesIn("out").size(), 16U);
    for (int number = 1; number <= 4; ++number) {
        const SeenDocument& document = batch.documents[40 + number];
        ExpectSample(document, number);
        const std::string stem = InOut("doc_000000004" + std::to_string(number));
        ASSERT_THAT(document.files,
                    ElementsAre(stem + "_cl_m.txt", stem + "_img_f.bmp", stem + "_img_r.bmp"));
        EXPECT_EQ(ReadText(document.files[0]), sim::SampleCodeline(number) + "\r\n");
        // File 0 is the codeline, so front and rear are files 1 and 2. The tolerance is there
        // because a scanned picture need not equal its page dot for dot.
        for (const sim::Side side : {sim::Side::Front, sim::Side::Rear})
            EXPECT_LT(
                sim::Difference(sim::ReadBmp(document.files[side == sim::Side::Front ? 1 : 2]),
                                sim::SamplePage(number, side)),
                3.0);
    }

    const SeenDocument& first = batch.documents[41];
    // The dimensions are taken from the record handed to the callback, so the report has to agree
    // with it; the other lines are fixed by the settings.
    const auto imageBlock = [&](const std::string& source, size_t side) {
        const QODOV_IMAGE& image = first.images.at(side).record;
        return "Image               : \r\n"
               " source             : " +
               source +
               "\r\n"
               " type               : QD_IT__GRAYSCALE_8BPP\r\n"
               " format             : QD_IF__BMP\r\n"
               " color depth        : 8 bpp\r\n"
               " dimensions         : " +
               std::to_string(image.width) + " x " + std::to_string(image.height) +
               "\r\n"
               " resolution         : 200 x 200\r\n"
               " file               : " +
               first.files.at(1 + side) + "\r\n\r\n";
    };
    // The report is compared as a whole, which also fixes the order of its blocks: index,
    // codeline, front, rear.
    EXPECT_EQ(ReadText("out/doc_0000000041.txt"), "Index               : 0000000041\r\n\r\n"
                                                  "Codeline            : " +
                                                      sim::SampleCodeline(1) +
                                                      "\r\n"
                                                      " source             : QD_CS__MICR\r\n"
                                                      " font               : QD_CF__E13B\r\n"
                                                      " file               : " +
                                                      first.files.at(0) + "\r\n\r\n" +
                                                      imageBlock("QD_IS__FRONT", 0) +
                                                      imageBlock("QD_IS__REAR", 1));
}

// The images are asked for in black and white while OCR and barcodes are read from the same
// sheets, so the decoders must get the fuller picture before it is converted. MICR is off, which
// leaves the OCR frames as the only source of a codeline.
TEST_P(OnBothKinds, FramesAreReadBeforeTheImageIsReduced) {
    OpenForCheques({.model = GetParam()});
    WriteFilesInto("out");
    // The frame is in dots, while the parameters take millimetres and Millimetres rounds down.
    // Barcode frame 1 below therefore starts 2 mm early and is 6 mm wider, which leaves a margin
    // at both ends of the bars.
    const sim::Frame bars = sim::SampleBarcodeFrame();
    SetAll(QD_PAR__OCR1_FONT, {QD_CF__E13B});
    SetAll(QD_PAR__OCR2_FONT, {QD_CF__E13B});
    // INT32_MAX is the largest offset the parameter allows. Adding a height to it must neither
    // wrap round onto the page nor fail the document; frame 1 simply yields no codeline.
    Set({{QD_PAR__MICR_ENABLED, 0},
         {QD_PAR__IMAGE_TYPE, QD_IT__BLACKWHITE_1BPP},
         // Frame 1 lies off the page; frame 2 is the default, along the bottom edge.
         {QD_PAR__OCR1_ENABLED, 1},
         {QD_PAR__OCR1_FRAME_OFFSET_VERT, INT32_MAX},
         {QD_PAR__OCR2_ENABLED, 1}});
#ifdef DOV_HAVE_ZXING
    Set({{QD_PAR__BARCODE1_ENABLED, 1}, {QD_PAR__BARCODE2_ENABLED, 1}});
#endif
    // Barcode 1 is framed from the top left corner; barcode 2 holds only the bottom 5 mm.
    Set({{QD_PAR__BARCODE1_FRAME_REFERENCE_CORNER, QD_RC__TOP_LEFT},
         {QD_PAR__BARCODE1_FRAME_OFFSET_HORIZ, Millimetres(bars.x) - 2},
         {QD_PAR__BARCODE1_FRAME_OFFSET_VERT, Millimetres(bars.y)},
         {QD_PAR__BARCODE1_FRAME_WIDTH, Millimetres(bars.width) + 6},
         {QD_PAR__BARCODE1_FRAME_HEIGHT, Millimetres(bars.height)},
         {QD_PAR__BARCODE2_FRAME_HEIGHT, 5}});
    reader.loadSamples(2);
    Batch batch;
    EXPECT_OK(batch.Run(machine));

    for (const int number : {1, 2}) {
        const SeenDocument& document = batch.documents[number - 1];
        const std::string stem = "out/doc_000000000" + std::to_string(number - 1);
        // The barcode callback comes even in a build without ZXing, where no barcode is enabled,
        // so this check stands outside the conditional parts.
        EXPECT_EQ(document.calls, "started codelines barcodes images result ended");
        EXPECT_THAT(document.codelines,
                    ElementsAre(SeenText{QD_CS__OCR2, QD_CF__E13B, sim::SampleCodeline(number)}));
        EXPECT_EQ(ReadText(stem + "_cl_o2.txt"), sim::SampleCodeline(number) + "\r\n");
#ifdef DOV_HAVE_ZXING
        // Frame 2 is enabled as well, but its strip holds no bars, so it adds no entry.
        EXPECT_THAT(document.barcodes, ElementsAre(SeenText{QD_BS__BARCODE1, QD_BT__CODE128,
                                                            sim::SampleBarcode(number)}));
        EXPECT_EQ(ReadText(stem + "_bc1.txt"), sim::SampleBarcode(number) + "\r\n");
        EXPECT_THAT(ReadText(stem + ".txt"),
                    testing::HasSubstr(" source             : QD_BS__BARCODE1\r\n"
                                       " type               : QD_BT__CODE128\r\n"));
#endif
    }
}

TEST_P(OnBothKinds, ImagesComeInTheTypeResolutionAndFormatAskedFor) {
    // Each case asks for one side only and changes type, resolution and format together. The magic
    // is how such a file begins: "II*" for a little-endian TIFF, FF D8 for a JPEG and "BM" for a
    // bitmap.
    const struct {
        int32_t mode, type, resolution, format;
        uint32_t bits, dpi;
        const char *file, *magic;
    } cases[] = {
        {QD_IM__FRONT, QD_IT__BLACKWHITE_1BPP, QD_IR__200_DPI, QD_IF__TIFF, 1, 200, "_f.tif",
         "II*"},
        {QD_IM__REAR, QD_IT__RGB_24BPP, QD_IR__100_DPI, QD_IF__JPEG, 24, 100, "_r.jpg", "\xFF\xD8"},
        {QD_IM__FRONT, QD_IT__RGB_24BPP, QD_IR__300_DPI, QD_IF__BMP, 24, 300, "_f.bmp", "BM"},
        {QD_IM__REAR, QD_IT__GRAYSCALE_8BPP_RED_DROP, QD_IR__300_DPI, QD_IF__TIFF, 8, 300, "_r.tif",
         "II*"},
    };
    OpenForCheques({.model = GetParam()});
    WriteFilesInto("out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Set({{QD_PAR__IMAGE_MODE, c.mode},
             {QD_PAR__IMAGE_TYPE, c.type},
             {QD_PAR__IMAGE_RESOLUTION, c.resolution},
             {QD_PAR__IMAGE_FORMAT, c.format}});
        reader.loadSamples(1);
        // Left to itself the numbering would go on from the run before; starting at 0 each time
        // keeps the lookups and the file name below the same for every case.
        Batch batch{.firstIndex = 0};
        EXPECT_OK(batch.Run(machine));
        ASSERT_EQ(batch.documents[0].images.size(), 1U);
        const SeenImage& image = batch.documents[0].images[0];
        EXPECT_EQ(image.record.bits_per_pixel, c.bits);
        EXPECT_EQ(image.record.x_resolution, c.dpi);
        EXPECT_EQ(image.record.y_resolution, c.dpi);
        // The sample cheque is about 7 inches long, so 1400 dots are expected at 200 dpi and 2100
        // at 300, give or take 8.
        EXPECT_NEAR(image.record.width, 7 * c.dpi, 8);
        EXPECT_EQ(sim::Identify(image.picture), c.mode == QD_IM__FRONT ? Front(1) : Rear(1));
        EXPECT_THAT(ReadText(std::string("out/doc_0000000000_img") + c.file),
                    testing::StartsWith(c.magic));
    }
}

// Works on images with one channel only. Width and height change places, and the copied pixels
// merely give the buffer its size, since every one is overwritten.
sim::Image TurnedClockwise(const sim::Image& image) {
    sim::Image turned{image.height, image.width, 1, image.dpi, image.pixels};
    // The new top left dot comes from the old bottom left: x = 0, y = 0 reads column 0 of row
    // height - 1.
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x)
            turned.pixels[y * turned.width + x] = image.at(y, image.height - 1 - x);
    return turned;
}

// Three quarter turns clockwise equal one anticlockwise.
sim::Image TurnedAnticlockwise(const sim::Image& image) {
    return TurnedClockwise(TurnedClockwise(TurnedClockwise(image)));
}

// The reader scans 330 mm of a longer sheet, a few of them before its edge. A reader that computes
// its images hands over the raw data, with its calibration rows, which must fit the buffer whatever
// the resolution.
TEST_F(Results, TheLongestScanFitsAtEveryResolution) {
    const struct {
        sim::Config config;
        int32_t type, resolution;
        uint32_t dpi;
    } cases[] = {
        {{.model = "DOV7206"}, QD_IT__GRAYSCALE_8BPP, QD_IR__200_DPI, 200},
        {{.model = "DOV7206"}, QD_IT__RGB_24BPP, QD_IR__300_DPI, 300},
        {{.model = "DOV7211", .hardware = {{23, 3}}}, QD_IT__GRAYSCALE_8BPP, QD_IR__300_DPI, 300},
        {{.model = "DOV7211", .hardware = {{23, 3}}}, QD_IT__RGB_24BPP, QD_IR__200_DPI, 200},
        {{.model = "DOV8210"}, QD_IT__RGB_24BPP, QD_IR__300_DPI, 300},
    };
    const sim::Image cheque = sim::SamplePage(1, sim::Side::Front);
    sim::Sheet voucher = sim::SampleSheet(1);
    // 2800 dots at 200 dpi are 14 inches or about 356 mm, longer than the reader scans. The sheet
    // is plain light grey until the cheque is copied onto its left end, row by row because the two
    // widths differ.
    voucher.front = {2800, cheque.height, 1, 200, std::vector<uint8_t>(2800 * cheque.height, 230)};
    for (int y = 0; y < cheque.height; ++y)
        std::copy_n(&cheque.pixels[y * cheque.width], cheque.width,
                    &voucher.front.pixels[y * voucher.front.width]);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.config.model << " at " << c.dpi << " dpi");
        OpenForCheques(c.config);
        Set({{QD_PAR__IMAGE_MODE, QD_IM__FRONT},
             {QD_PAR__IMAGE_TYPE, c.type},
             {QD_PAR__IMAGE_RESOLUTION, c.resolution}});
        reader.load(voucher);
        Batch batch{.firstIndex = 0};
        EXPECT_OK(batch.Run(machine));
        ASSERT_EQ(batch.documents[0].images.size(), 1U);
        const sim::Image& picture = batch.documents[0].images[0].picture;
        // Accepts 324 to 330 mm, which allows for the few millimetres scanned before the edge. At
        // 200 dpi, 2575 dots come to 327 mm.
        EXPECT_NEAR(picture.width * 25.4 / c.dpi, 327, 3) << "millimetres of the sheet";
        // Seven inches at the resolution in use, so that only the cheque is compared and not the
        // grey paper beyond it.
        const sim::Frame chequeArea{0, 0, 7 * static_cast<int>(c.dpi), picture.height};
        EXPECT_EQ(sim::Identify(sim::Crop(picture, chequeArea)), Front(1));
    }
}

TEST_F(Results, AChequeReaderStandsItsImagesUpOnRequest) {
    OpenForCheques();
    Set({{QD_PAR__SCAN_ORIENTATION, QD_SO__VERTICAL}, {QD_PAR__IMAGE_MODE, QD_IM__FRONT}});
    reader.loadSamples(1);
    Batch batch;
    EXPECT_OK(batch.Run(machine));
    // A clockwise turn brings the front back to reading position, so the library must have turned
    // it anticlockwise.
    EXPECT_EQ(sim::Identify(TurnedClockwise(batch.documents[0].images.at(0).picture)), Front(1));
}

TEST_F(Results, ThePageScannerStraightensPagesAndLaysChequesDown) {
    OpenForCheques({.model = "DOV8210"});
    Set({{QD_PAR__DESKEW_ENABLED, 1}});
    // This sheet is upright but fed at an angle, which the deskew enabled above has to remove.
    sim::Sheet askew = sim::SampleSheet(1);
    askew.skew = 3;
    // Fed short edge first: seen from behind, the same sheet is turned the other way.
    sim::Sheet standing = sim::SampleSheet(2);
    standing.front = TurnedAnticlockwise(sim::SamplePage(2, sim::Side::Front));
    standing.rear = TurnedClockwise(sim::SamplePage(2, sim::Side::Rear));
    for (const sim::Sheet& sheet : {askew, standing, sim::SampleSheet(3, sim::Format::A4)})
        reader.load(sheet);

    // The sheets come out in the order loaded, so document 0 is the askew one, 1 the standing one
    // and 2 the A4 page. All three must match their untouched samples.
    Batch batch;
    EXPECT_OK(batch.Run(machine));
    for (const int number : {1, 2, 3})
        ExpectSample(batch.documents[number - 1], number);
}

// A 300 dpi cheque reader leaves its images to the host, which hands them over standing.
TEST_F(Results, AChequeReaderThatLeavesItsImagesToTheHostLaysThemDownOrStandsThemUp) {
    OpenForCheques({.model = "DOV5205AF", .hardware = {{23, 3}}});
    reader.loadSamples(1);
    Batch lying;
    EXPECT_OK(lying.Run(machine));
    ExpectSample(lying.documents[0], 1);

    Set({{QD_PAR__SCAN_ORIENTATION, QD_SO__VERTICAL}});
    reader.loadSamples(1);
    // The machine stays open between the two runs, so the index is set back to 0 to find the
    // document there.
    Batch standing{.firstIndex = 0};
    EXPECT_OK(standing.Run(machine));
    const auto& images = standing.documents[0].images;
    ASSERT_EQ(images.size(), 2U);
    // Front and rear stand in opposite directions, as the two sides of one turned sheet do, so
    // each needs its own turn back.
    EXPECT_EQ(sim::Identify(TurnedClockwise(images[0].picture)), Front(1));
    EXPECT_EQ(sim::Identify(TurnedAnticlockwise(images[1].picture)), Rear(1));
}

TEST_P(OnBothKinds, ASideThatTheReaderDidNotCaptureIsLeftOut) {
    OpenForCheques({.model = GetParam()});
    WriteFilesInto("out");
    // The first run is limited to one document and takes cheque 1. The batch then gets cheque 2,
    // which is numbered 1 as the count goes on. Remains of cheque 1 in freed memory must not turn
    // up as the rear that was not captured.
    reader.loadSamples(2);
    EXPECT_OK(QoDov_Run(machine, 1, nullptr, nullptr)); // leaves cheque 1 on the heap

    // The tap alters the reader's reply on its way to the library, and only the reply to this one
    // command.
    reader.setTap([](const sim::Exchange& command, sim::Bytes& reply) {
        if (command.cmd == 0x92 && command.arg == 0x72)
            reply.at(29) = 0; // the rear's image kinds
    });
    Batch batch;
    EXPECT_OK(batch.Run(machine));
    // The side is dropped without an error: one image is delivered, no file is written for the
    // other, and the run still succeeds.
    ASSERT_EQ(batch.documents[1].images.size(), 1U);
    EXPECT_EQ(sim::Identify(batch.documents[1].images[0].picture), Front(2));
    EXPECT_FALSE(std::filesystem::exists("out/doc_0000000001_img_r.bmp"));
}

TEST_F(Results, TheApplicationMayNameFilesWithoutAnyFolder) {
    OpenForCheques();
    reader.loadSamples(1);
    Batch batch;
    // Names given in the reply replace the library's own. Without a folder part they refer to the
    // working directory.
    batch.onCodelines = [](auto*, auto& reply) { std::strcpy(reply.file_names, "line.txt"); };
    // file_names is one buffer with a place of QODOV_REPLY_TEXT_SIZE characters for each image,
    // front first. Only the second is filled here, so the front gets no name and is not written.
    batch.onImages = [](auto& reply) {
        std::strcpy(reply.file_names + QODOV_REPLY_TEXT_SIZE, "rear.bmp");
    };
    EXPECT_OK(batch.Run(machine));
    EXPECT_THAT(batch.documents[0].files, ElementsAre("line.txt", "", "rear.bmp"));
    EXPECT_THAT(FileNamesIn("."), ElementsAre("line.txt", "rear.bmp"));
    EXPECT_EQ(sim::Identify(sim::ReadBmp("rear.bmp")), Rear(1));
}

TEST_F(Results, AFileThatCannotBeWrittenFailsItsDocument) {
    OpenForCheques();
    // Runs a single cheque and returns the error reported for that document. The run itself must
    // end with the generic document error, whatever the cause, and count nothing as done.
    const auto errorWith = [this](Batch batch) {
        reader.loadSamples(1);
        EXPECT_EQ(batch.Run(machine), QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR);
        EXPECT_EQ(batch.done, 0U);
        return batch.errors.at(0).first;
    };
    // On Linux this device can be opened but refuses every write for lack of space, which tells a
    // failed write from a failed open. Systems without it skip the case.
    if (std::filesystem::is_character_file("/dev/full")) {
        const auto toFullDisk = [](auto*, auto& reply) {
            std::strcpy(reply.file_names, "/dev/full");
        };
        EXPECT_EQ(errorWith({.onCodelines = toFullDisk}), QD_ERR__FILE_ERROR__WRITE_FAILED);
    }
    // The folder does not exist and is not created, so opening the first file fails.
    EXPECT_OK(QoDov_SetParamStr(machine, QD_PAR__IMAGE_PATH, "nowhere"));
    EXPECT_EQ(errorWith({}), QD_ERR__FILE_ERROR__CANNOT_OPEN_FILE);
    // The folder is still the same, but a JPEG that cannot be saved is reported as an image error
    // and not as a file error.
    Set({{QD_PAR__IMAGE_FORMAT, QD_IF__JPEG}});
    EXPECT_EQ(errorWith({}), QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_STORE_IMAGE);
}

TEST(Example, ScansTheHopperOrSaysWhyNot) {
    // Two cheques in the simulated hopper account for the two documents expected below.
    SetEnvironment("DOV_SIM_HOPPER", "2");
    SetEnvironment("DOV_SIM_RATE", "0");
    const ProgramResult scan = RunProgram("dov_scan", "out");
    EXPECT_TRUE(scan.succeeded) << scan.output;
    EXPECT_THAT(scan.output, testing::HasSubstr("document 2: " + sim::SampleCodeline(2)));
    // The program numbers its documents from 1, saves JPEG images and leaves no reports, hence
    // three files for each cheque.
    EXPECT_THAT(FileNamesIn("out"),
                ElementsAre("doc_0000000001_cl_m.txt", "doc_0000000001_img_f.jpg",
                            "doc_0000000001_img_r.jpg", "doc_0000000002_cl_m.txt",
                            "doc_0000000002_img_f.jpg", "doc_0000000002_img_r.jpg"));

    // A folder that takes no file stops the program before the reader feeds a cheque.
    WriteText("taken", "a file where the folder should be");
    // A plain file called "taken" stands in the way, so no folder can be created beneath it.
    const ProgramResult blocked = RunProgram("dov_scan", "taken/out");
    EXPECT_FALSE(blocked.succeeded);
    EXPECT_THAT(blocked.output, testing::HasSubstr("cannot write into taken/out"));
    // Each scanned cheque would print a line with this word, so its absence shows that none was
    // fed.
    EXPECT_THAT(blocked.output, testing::Not(testing::HasSubstr("document")));

    // A file that cannot be written fails its document; the end of the run does not blame the
    // reader.
    std::filesystem::create_directories("in-the-way/doc_0000000001_img_f.jpg");
    // A directory already holds the name of the first front image, so only document 1 fails and
    // the run carries on with document 2.
    const ProgramResult failed = RunProgram("dov_scan", "in-the-way");
    EXPECT_FALSE(failed.succeeded);
    EXPECT_THAT(failed.output, testing::HasSubstr("document 1 failed: "));
    EXPECT_THAT(failed.output, testing::HasSubstr("document 2: " + sim::SampleCodeline(2)));
    EXPECT_THAT(failed.output, testing::HasSubstr("documents that failed: 1, each named above"));
    // The run returns a generic transport error when a document fails; the program must name the
    // failed documents and not print that message.
    EXPECT_THAT(failed.output, testing::Not(testing::HasSubstr("Transport failure")));

    // No supported model has this name, so the program stops with the library's own message for
    // it.
    SetEnvironment("DOV_SIM_READER", "DOV9200");
    const ProgramResult refused = RunProgram("dov_scan", "out");
    EXPECT_FALSE(refused.succeeded);
    EXPECT_THAT(refused.output, testing::HasSubstr("Unsupported machine model"));
}

} // namespace
} // namespace dov::test
