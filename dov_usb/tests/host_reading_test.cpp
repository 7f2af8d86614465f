// Codelines and barcodes that the host reads from images.
#include "host_images_fixture.h"

namespace dov::test {
namespace {

using HostReading = HostImagesTest;

constexpr uint8_t kE13bByHead = 2;
constexpr uint8_t kE13bByEye = 4;

sim::Sheet WithoutMagneticInk(sim::Format format = sim::Format::Cheque) {
    sim::Sheet sheet = sim::SampleSheet(9, format);
    sheet.magnetic.clear();
    return sheet;
}

TEST_F(HostReading, TheCodelineComesFromTheHeadTheImageOrBoth) {
    const std::string line = sim::SampleCodeline(9);
    const sim::Sheet cheque = sim::SampleSheet(9);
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
        id = 0;
        OpenA4(c.settings);
        SetDecode(c.decode);
        Feed(c.sheet);
        EXPECT_EQ(Codeline(), c.expected) << c.what;
    }
}

TEST_F(HostReading, TheZoneFollowsTheDecodeRegisterAndTheDocumentsEdge) {
    OpenA4("[OCR]\nIR=0\n");
    const std::string line = sim::SampleCodeline(9);
    SetImage({.crop = kUncropped});
    SetDecode({.mod = 1, .otyp = kE13bByEye});
    Feed(sim::SampleSheet(9));
    // The image is finished first, and the line is read on the way.
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
    DOV_REG_DOCUMENT_EX document{.version = 1, .id = id};
    ASSERT_EQ(DOV_GetRegister_DocumentEx(kHandle, &document), 0);
    EXPECT_EQ(document.clnst, 3);
    EXPECT_EQ(Codeline(), "o" + line);

    SetDecode({.mod = 1, .otyp = kE13bByEye, .oos = 70, .olen = 30});
    Feed(sim::SampleSheet(9));
    EXPECT_THAT(Codeline().size(), testing::AllOf(testing::Gt(6U), testing::Lt(13U)));
}

TEST_F(HostReading, TheHeadsCodelineSurvivesWithTheImagesOff) {
    const std::string line = sim::SampleCodeline(9);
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
    SetImage({.res = 6});
    Feed(sim::SampleSheet(9));
    const std::string line = sim::SampleCodeline(9);
    DOV_DOC_CODELINE_REQ request{};
    const auto read = [&](const DOV_DOC_CODELINE_REQ& asked, size_t size = 100) {
        request = asked;
        std::vector<char> text(size, 'x');
        const DOV_RESULT result = DOV_GetDocCodeline(id, DOV_SEL_FRONT, &request, text.data(),
                                                     static_cast<uint32_t>(size));
        return result == 0 ? text.data() : std::to_string(result);
    };
    const DOV_DOC_CODELINE_REQ bottomBand{
        .ver = 1, .fon = 4, .org = 8, .w = 500, .h = 16, .ort = 1};
    EXPECT_EQ(read(bottomBand), "101");
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);

    EXPECT_EQ(read(bottomBand, line.size()), "1025");
    EXPECT_EQ(read(bottomBand, line.size() + 1), line);
    const sim::Frame printed = sim::SampleCodelineFrame();
    EXPECT_EQ(std::pair(request.org, request.ort), std::pair(1U, 1U));
    EXPECT_NEAR(request.y + request.h / 2.0, (printed.y + printed.height / 2.0) * 25.4 / 200, 1.5);

    EXPECT_NE(read({.ver = 1, .fon = 4, .org = 2, .w = 500, .h = 16}), line);
    EXPECT_EQ(read({.ver = 1, .fon = 4, .org = 8, .x = 200, .w = 9, .h = 9}), "");
    EXPECT_EQ(read({.ver = 1, .fon = 4, .org = 0, .w = 1, .h = 1}), line);
    EXPECT_EQ(read({.ver = 2}), "100");
    EXPECT_EQ(read({.ver = 1, .org = 3}), "100");
    EXPECT_EQ(read({.ver = 1, .ort = 3}), "100");
}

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
    EXPECT_EQ(Read(0, 13), sim::SampleBarcode(9));
    EXPECT_EQ(Read(128, 12), "1025");
    EXPECT_EQ(Read(25), "");
    EXPECT_EQ(Read(7), "103");

    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
    DOV_DOC_BARCODE_REQ request{.ver = 1, .typ = 0xFFFFFFFF};
    char text[13];
    EXPECT_EQ(DOV_GetDocBarcode(id, DOV_SEL_FRONT, &request, text, 12), 1025);
    EXPECT_EQ(DOV_GetDocBarcode(id, DOV_SEL_FRONT, &request, text, 13), 0);
    EXPECT_EQ(text, sim::SampleBarcode(9));
    EXPECT_EQ(request.typ, 2U);
}

TEST_F(Barcodes, AreReadByTheDecoderWithoutIt) {
    Open();
    Feed(sim::SampleSheet(9));
    EXPECT_EQ(Read(128, 13), sim::SampleBarcode(9));
    EXPECT_EQ(Read(0, 12), "1025");
    EXPECT_EQ(Read(0, 3), "1025");
    EXPECT_EQ(Read(8), "1022");
}

#else

TEST_F(Barcodes, AreRefusedWithoutADecoder) {
    Open();
    Feed(sim::SampleSheet(9));
    EXPECT_EQ(Read(128), "1021");
}

#endif

} // namespace
} // namespace dov::test
