// Codelines and barcodes that the host reads from images.
#include "host_images_fixture.h"

namespace dov::test {
namespace {

using HostReading = HostImagesTest;

// Goes into the decode register's `mtyp`. A line that the head has read comes back with an "E" in
// front.
constexpr uint8_t kE13bByHead = 2;
// Goes into `otyp`. A line read from the image comes back with an "o" in front.
constexpr uint8_t kE13bByEye = 4;

// The line is still printed on the sheet but has no magnetic signal, so whatever is read comes
// from the image.
sim::Sheet WithoutMagneticInk(sim::Format format = sim::Format::Cheque) {
    sim::Sheet sheet = sim::SampleSheet(9, format);
    sheet.magnetic.clear();
    return sheet;
}

TEST_F(HostReading, TheCodelineComesFromTheHeadTheImageOrBoth) {
    const std::string line = sim::SampleCodeline(9);
    const sim::Sheet cheque = sim::SampleSheet(9);
    // With `mod` 1 a single line comes back, with `mod` 2 both, the head's first and a tab between
    // them. "-" is the text that comes with the code for nothing read. The later cases set `mtyp`
    // alone: on an A4 page the image then stands in for the head, unless MICR_EMULATION is 0,
    // while on a cheque it does not.
    const struct {
        const char* what;
        const char* settings;
        DOV_REG_DECODE_EX decode;
        sim::Sheet sheet;
        std::string expected;
    } cases[] = {
        {"optical alone", "", {.mod = 1, .otyp = kE13bByEye}, cheque, "o" + line},
        {"in visible light", "[OCR]\nIR=0\n", {.mod = 1, .otyp = 63}, cheque, "o" + line},
        {"engine A", "[OCR]\nENGINE=1\nENGINE3=0\n", {.mod = 1, .otyp = 15}, cheque, "o" + line},
        {"a font that engine B lacks",
         "[OCR]\nENGINE2=1\nENGINE3=0\n",
         {.mod = 1, .otyp = kE13bByEye},
         cheque,
         "-"},
        {"both",
         "",
         {.mod = 2, .mtyp = kE13bByHead, .otyp = kE13bByEye},
         cheque,
         "E" + line + "\to" + line},
        {"the better",
         "",
         {.mod = 1, .mtyp = kE13bByHead, .otyp = kE13bByEye},
         WithoutMagneticInk(),
         "o" + line},
        {"a cheque is left to the head",
         "",
         {.mod = 1, .mtyp = kE13bByHead},
         WithoutMagneticInk(),
         "-"},
        {"a page is not",
         "",
         {.mod = 1, .mtyp = kE13bByHead},
         WithoutMagneticInk(sim::Format::A4),
         "o" + line},
        {"unless told so",
         "[OCR]\nMICR_EMULATION=0\n",
         {.mod = 1, .mtyp = kE13bByHead},
         WithoutMagneticInk(sim::Format::A4),
         "-"},
    };
    for (const auto& c : cases) {
        // Every case opens the reader anew, and Feed must not free a document from the case
        // before.
        id = 0;
        OpenA4(c.settings);
        // Has to follow OpenA4, which writes a decode register of its own.
        SetDecode(c.decode);
        Feed(c.sheet);
        EXPECT_EQ(Codeline(), c.expected) << c.what;
    }
}

TEST_F(HostReading, TheZoneFollowsTheDecodeRegisterAndTheDocumentsEdge) {
    OpenA4("[OCR]\nIR=0\n");
    const std::string line = sim::SampleCodeline(9);
    // This leaves the bed around the cheque in the image, so a zone counted from the image's edge
    // would miss its place on the paper.
    SetImage({.crop = kUncropped});
    SetDecode({.mod = 1, .otyp = kE13bByEye});
    Feed(sim::SampleSheet(9));
    // The image is finished first, and the line is read on the way.
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
    DOV_REG_DOCUMENT_EX document{.version = 1, .id = id};
    ASSERT_EQ(DOV_GetRegister_DocumentEx(kHandle, &document), 0);
    // The state is read before the codeline is fetched, and shows that receiving the front was
    // enough to have the line read.
    EXPECT_EQ(document.clnst, 3);
    EXPECT_EQ(Codeline(), "o" + line);

    SetDecode({.mod = 1, .otyp = kE13bByEye, .oos = 70, .olen = 30});
    Feed(sim::SampleSheet(9));
    // Between 7 and 12 characters, the leading "o" included: part of the line, neither nothing nor
    // all of it.
    EXPECT_THAT(Codeline().size(), testing::AllOf(testing::Gt(6U), testing::Lt(13U)));
}

TEST_F(HostReading, TheHeadsCodelineSurvivesWithTheImagesOff) {
    const std::string line = sim::SampleCodeline(9);
    // Without images, only what the head has read can come back. Asked for both, the result keeps
    // its tab with nothing after it; with no magnetic ink it is "-"; and a request for the optical
    // line alone fails with -9, which Codeline() passes on as text.
    const struct {
        DOV_REG_DECODE_EX decode;
        sim::Sheet sheet;
        std::string expected;
    } cases[] = {
        {{.mod = 1, .mtyp = kE13bByHead}, sim::SampleSheet(9), "E" + line},
        {{.mod = 2, .mtyp = kE13bByHead, .otyp = kE13bByEye},
         sim::SampleSheet(9),
         "E" + line + "\t"},
        {{.mod = 2, .mtyp = kE13bByHead, .otyp = kE13bByEye}, WithoutMagneticInk(), "-"},
        {{.mod = 1, .otyp = kE13bByEye}, sim::SampleSheet(9), "-9"},
    };
    for (const auto& c : cases) {
        id = 0;
        OpenA4();
        SetImage({.mod = 0});
        SetDecode(c.decode);
        Feed(c.sheet);
        EXPECT_EQ(Codeline(), c.expected) << c.decode.mod << " " << +c.decode.otyp;
    }
}

TEST_F(HostReading, ACodelineIsReadInAFrameOfMillimetres) {
    OpenA4();
    // The image has 300 dpi while the sample's frame is in dots of 200 dpi. The frames asked for
    // are in millimetres, so they do not change with the resolution.
    SetImage({.res = 6});
    Feed(sim::SampleSheet(9));
    const std::string line = sim::SampleCodeline(9);
    DOV_DOC_CODELINE_REQ request{};
    // Keeps the request as the call leaves it, for the checks of the frame found. The buffer is
    // filled with 'x' so that a missing terminator is not hidden by zeros already there. An error
    // comes back as its number in text.
    const auto read = [&](const DOV_DOC_CODELINE_REQ& asked, size_t size = 100) {
        request = asked;
        std::vector<char> text(size, 'x');
        const DOV_RESULT result = DOV_GetDocCodeline(id, DOV_SEL_FRONT, &request, text.data(),
                                                     static_cast<uint32_t>(size));
        return result == 0 ? text.data() : std::to_string(result);
    };
    const DOV_DOC_CODELINE_REQ bottomBand{
        .ver = 1, .fon = 4, .org = 8, .w = 500, .h = 16, .ort = 1};
    // The document has been fed, but its front has not been received yet, so there is no image to
    // read.
    EXPECT_EQ(read(bottomBand), "101");
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);

    // The size has to include the terminating zero: room for the characters alone is refused, and
    // one byte more is enough.
    EXPECT_EQ(read(bottomBand, line.size()), "1025");
    EXPECT_EQ(read(bottomBand, line.size() + 1), line);
    const sim::Frame printed = sim::SampleCodelineFrame();
    // The request is also an output. The band was given from origin 8, but the frame found comes
    // back from origin 1, which is why the next check can measure its middle from the top of the
    // page.
    EXPECT_EQ(std::pair(request.org, request.ort), std::pair(1U, 1U));
    EXPECT_NEAR(request.y + request.h / 2.0, (printed.y + printed.height / 2.0) * 25.4 / 200, 1.5);

    // A band of the same height from another origin lies elsewhere on the cheque and does not hold
    // the line.
    EXPECT_NE(read({.ver = 1, .fon = 4, .org = 2, .w = 500, .h = 16}), line);
    // The frame starts 200 mm along a paper 177.8 mm wide. Finding nothing there is a success with
    // an empty text, not an error.
    EXPECT_EQ(read({.ver = 1, .fon = 4, .org = 8, .x = 200, .w = 9, .h = 9}), "");
    // With origin 0 the size does not count: one millimetre square could not hold the line, yet
    // all of it is read.
    EXPECT_EQ(read({.ver = 1, .fon = 4, .org = 0, .w = 1, .h = 1}), line);
    // An unknown version, origin or orientation is refused with 100. An origin of 3 is not among
    // the 0, 1, 2, 4 and 8 that the requests above use.
    EXPECT_EQ(read({.ver = 2}), "100");
    EXPECT_EQ(read({.ver = 1, .org = 3}), "100");
    EXPECT_EQ(read({.ver = 1, .ort = 3}), "100");
}

// A side that comes whole shows the A4 reader's bed around the cheque, 164 dots of it on either
// side. A caller's frame is still measured from the paper, as in a cropped side.
TEST_F(HostReading, AFrameInAWholeSideIsMeasuredFromThePaper) {
    OpenA4();
    const std::string line = sim::SampleCodeline(9);
    const sim::Frame printed = sim::SampleCodelineFrame();
    // The cast rounds down: 100 dots are 12.7 mm and give 12. The frame below is made a little
    // larger to allow for that.
    const auto mm = [](int dots) { return static_cast<uint32_t>(dots * 25.4 / 200); };
    const int paperWidth = 1400, paperHeight = 640;
    // From the bottom right corner; a frame 20 mm too far left would miss the line's start.
    const DOV_DOC_CODELINE_REQ around{.ver = 1,
                                      .fon = 4,
                                      .org = 4,
                                      .x = mm(paperWidth - printed.x - printed.width) - 1,
                                      .y = mm(paperHeight - printed.y - printed.height),
                                      .w = mm(printed.width) + 2,
                                      .h = mm(printed.height) + 2,
                                      .ort = 1};
    // 0 and 2 leave the bed in the image and 128 crops it away. The same frame has to find the
    // line in all three.
    for (const uint8_t crop : {uint8_t{0}, kUncropped, kCropOnHost}) {
        SCOPED_TRACE(+crop);
        SetImage({.crop = crop});
        Feed(sim::SampleSheet(9));
        ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
        // A fresh copy each time, because the call writes the frame that it found into the
        // request.
        DOV_DOC_CODELINE_REQ request = around;
        char text[100] = {};
        EXPECT_EQ(DOV_GetDocCodeline(id, DOV_SEL_FRONT, &request, text, sizeof text), 0);
        EXPECT_EQ(text, line);
    }
}

// A cheque reader takes every cheque on its end, and the A4 reader one that is fed so. The host
// turns the front a quarter clockwise, and reads the line along the edge that comes to the bottom.
TEST_F(HostReading, ATurnedFrontKeepsItsImageAndItsCodeline) {
    std::filesystem::create_directory("out");
    const sim::Image front = Front(9);
    const struct {
        sim::Config reader;
        sim::Sheet sheet;
    } readers[] = {
        {{.model = "DOV5205AF", .hardware = {{23, 3}}}, sim::SampleSheet(9)},
        {{.model = "DOV8210"},
         {.number = 9, .front = Turned(front, false), .rear = Turned(Rear(9), true)}},
    };
    const std::string line = "o" + sim::SampleCodeline(9);
    // A zone of the decode register is measured along the line from the document's left edge.
    const DOV_REG_DECODE_EX zoned{.mod = 1, .otyp = kE13bByEye, .oos = 70, .olen = 30};
    // The A4 reader, fed the usual way, gives the part of the line that the zone covers. The
    // turned fronts are held against it at the end of the loop over the readers.
    OpenA4();
    SetDecode(zoned);
    Feed(sim::SampleSheet(9));
    const std::string part = Codeline();
    ASSERT_THAT(part.size(), testing::AllOf(testing::Gt(6U), testing::Lt(13U)));

    for (const auto& [config, sheet] : readers) {
        id = 0;
        Open(config);
        ASSERT_EQ(DOV_SetImgPath("out"), 0);
        SetDecode({.mod = 1, .otyp = kE13bByEye});
        // 64 and 192 carry the bit for a turn in any case, without and with cropping. They must
        // not add a second turn to a front that has already been laid down.
        for (const uint8_t crop : {0, 1, 64, 128, 129, 192}) {
            SCOPED_TRACE(testing::Message() << config.model << ", crop " << +crop);
            SetImage({.crop = crop});
            Feed(sheet);
            EXPECT_EQ(Codeline(), line);
            const sim::Image image = Received(DOV_SEL_FRONT);
            // Below 128 the image has to be wider than the paper by more than 10 dots; from 128 on
            // it must not be.
            EXPECT_EQ(image.width > front.width + 10, crop < kCropOnHost);
            // Cutting to the paper first lets whole and cropped images be compared with the same
            // page.
            EXPECT_LT(sim::Difference(sim::CutToPaper(image), front), 2);

            // The document is given back and `id` cleared, since the run that follows takes the
            // sheet loaded next and frees nothing through this fixture.
            EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
            id = 0;
            reader.load(sheet);
            // Every run starts numbering at 1, so the crop value keeps the files of the runs
            // apart, as in 64_0000000001f.jpg.
            const std::string prefix = std::to_string(crop) + "_";
            uint32_t handled = 0;
            ASSERT_EQ(DOV_AutoDocHandle(kHandle, 0, DOV_SEL_FRONT | DOV_SEL_REAR, DOV_FMT_JPEG,
                                        prefix.c_str(), 1, &handled),
                      1006);
            const std::string base = "out/" + prefix + "0000000001";
            EXPECT_EQ(ReadText(base + ".txt"), line);
            // FF D8 are the two bytes that open every JPEG file.
            EXPECT_THAT(ReadText(base + "f.jpg"), testing::StartsWith("\xFF\xD8"));
            EXPECT_THAT(ReadText(base + "r.jpg"), testing::StartsWith("\xFF\xD8"));
        }
        SCOPED_TRACE(config.model);
        SetDecode(zoned);
        SetImage({});
        Feed(sheet);
        // A zone counted along the wrong edge, or from the wrong end of the cheque, would give
        // other characters than the upright scan did.
        EXPECT_EQ(Codeline(), part);
    }
}

// Reads barcodes out of a complete image in memory. The image is fetched at the first Read and
// kept for the later ones, so a test has to feed its document before that and cannot change it
// afterwards.
class Barcodes : public HostImagesTest {
protected:
    // From what DOV_ReceiveImage gives for the front.
    std::string Read(uint32_t type, uint32_t room = 64) {
        if (image_.empty()) {
            image_.resize(8 << 20);
            auto size = static_cast<uint32_t>(image_.size());
            EXPECT_EQ(DOV_ReceiveImage(kHandle, DOV_SEL_FRONT, id, image_.data(), &size), 0);
            image_.resize(size);
        }
        std::vector<char> text(room, 'x');
        const DOV_RESULT result =
            DOV_GetBarcode(kHandle, image_.data(), static_cast<uint32_t>(image_.size()), type,
                           text.data(), &room, 0);
        if (result != 0)
            return std::to_string(result);
        // `room` goes in as the size of the buffer and comes back as the length of the text
        // without its zero: 13 becomes 12 for a barcode of 12 characters.
        EXPECT_EQ(room, std::string(text.data()).size());
        return text.data();
    }

private:
    Bytes image_;
};

#ifdef DOV_HAVE_ZXING

TEST_F(Barcodes, AreReadByDovImgWithHostProcessing) {
    OpenA4();
    Feed(sim::SampleSheet(9));
    // The sample barcode has 12 characters, so 13 is the smallest buffer that will do, and 12
    // gives 1025.
    EXPECT_EQ(Read(0, 13), sim::SampleBarcode(9));
    EXPECT_EQ(Read(128, 12), "1025");
    // A type that is accepted but not found on the page gives success and an empty text, while the
    // type below is refused outright.
    EXPECT_EQ(Read(25), "");
    EXPECT_EQ(Read(7), "103");

    // DOV_GetDocBarcode works on the received front, not on the bytes that Read keeps, so the side
    // has to be received first.
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
    DOV_DOC_BARCODE_REQ request{.ver = 1, .typ = 0xFFFFFFFF};
    char text[13];
    EXPECT_EQ(DOV_GetDocBarcode(id, DOV_SEL_FRONT, &request, text, 12), 1025);
    EXPECT_EQ(DOV_GetDocBarcode(id, DOV_SEL_FRONT, &request, text, 13), 0);
    EXPECT_EQ(text, sim::SampleBarcode(9));
    // The request named every type by setting all its bits; it comes back holding only the type
    // that was found.
    EXPECT_EQ(request.typ, 2U);
}

TEST_F(Barcodes, AreReadByTheDecoderWithoutIt) {
    Open();
    Feed(sim::SampleSheet(9));
    EXPECT_EQ(Read(128, 13), sim::SampleBarcode(9));
    EXPECT_EQ(Read(0, 12), "1025");
    // Even a buffer too small for anything useful gets the same error, with nothing written past
    // its end expected.
    EXPECT_EQ(Read(0, 3), "1025");
    EXPECT_EQ(Read(8), "1022");
}

#else

TEST_F(Barcodes, AreRefusedWithoutADecoder) {
    Open();
    Feed(sim::SampleSheet(9));
    // Without the decoder built in, the call still exists and answers with a code of its own.
    EXPECT_EQ(Read(128), "1021");
}

#endif

} // namespace
} // namespace dov::test
