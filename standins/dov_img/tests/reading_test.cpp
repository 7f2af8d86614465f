/*
 * Tests the reading of codelines and barcodes on simulated cheques and A4 pages. Expected texts
 * and frames come from the same simulator and sample number as the pictures. Codeline engines have
 * to be started before they read, and they stay started for the rest of the process, so the order
 * of the codeline tests matters. The barcode tests depend on whether a decoder was built in.
 */
#include "test_image.h"

#include <dov_sim_paper.h>
#include <platform/paths.h>
#include <support/files.h>

#include <gmock/gmock.h>

namespace dov::test {
namespace {

constexpr int kNumber = 37;

TestImage SampleFront(sim::Format format = sim::Format::Cheque) {
    const sim::Image page = sim::SamplePage(kNumber, sim::Side::Front, sim::View::Grey, format);
    return {page.width, page.height, [&](int x, int y) { return page.at(x, y); }};
}

// Both paths are built on the folder, so a wrong folder makes the start fail. The strings outlive
// the call that borrows their pointers.
int32_t Start(uint32_t engines,
              const std::string& folder = platform::FolderPrefix(BinFolder() / "DOVFont")) {
    const std::string file = folder + "codeline03.en";
    const DI_INIT_PARAMS params{1, engines, file.c_str(), folder.c_str()};
    return DI_Init(&params);
}

// Serves both reading functions. Params is deduced from the function passed, which lets a test
// write the parameters in braces. Offers room for one result and checks, after failures too, that
// the count is 1 exactly when there is text.
template <class Params>
DI_READ_RESULT Read(int32_t(DI_CALL* read)(DI_HANDLE, DI_READ_RESULT*, int32_t*, const Params*),
                    const TestImage& image, Params params, int32_t expected = DI_OK) {
    params.layout = 1;
    DI_READ_RESULT result{.layout = 1};
    int32_t count = 1;
    EXPECT_EQ(read(image.handle(), &result, &count, &params), expected);
    EXPECT_EQ(count, result.text[0] != 0 ? 1 : 0);
    return result;
}

DI_READ_RESULT ReadLine(const TestImage& image, const DI_OCR_PARAMS& params,
                        int32_t expected = DI_OK) {
    return Read(DI_ReadOcr, image, params, expected);
}

// The frame must lie inside the expected one and be wider than half of it, so a tiny frame around
// a fragment does not pass.
bool Within(const DI_FRAME& inner, const sim::Frame& outer) {
    return inner.width > outer.width / 2 && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Has to run before the other codeline tests: each engine must first be reported missing, and once
// started it stays so even after DI_Deinit.
TEST(Codeline, EachEngineReadsOnceItIsStarted) {
    const TestImage cheque = SampleFront();
    const struct {
        uint32_t number, bit;
        int32_t missing;
    } engines[] = {{1, 1, DI_ERR_OCR_A_MISSING}, {2, 4, 901}, {3, 8, 1001}};
    // A failed start must not count as started; the loop still expects 1001 from engine 3.
    EXPECT_EQ(Start(8, "nowhere/"), 1001);
    for (const auto& engine : engines) {
        const DI_OCR_PARAMS params{
            .engine = engine.number, .fonts = DI_FONT_E13B, .orientation = 1};
        ReadLine(cheque, params, engine.missing);
        ASSERT_EQ(Start(engine.bit), DI_OK);
        ASSERT_EQ(DI_Deinit(), DI_OK); // by another library of the process
        EXPECT_EQ(ReadLine(cheque, params).text, sim::SampleCodeline(kNumber));
    }
}

TEST(Codeline, IsFoundOnAWholePageAmongAllFonts) {
    ASSERT_EQ(Start(8), DI_OK);
    for (const sim::Format format : {sim::Format::Cheque, sim::Format::A4}) {
        // The value 63 offers six font bits; kind must come back as the single bit that matched.
        const DI_READ_RESULT found = ReadLine(SampleFront(format), {.engine = 3, .fonts = 63});
        EXPECT_EQ(found.text, sim::SampleCodeline(kNumber));
        EXPECT_EQ(std::tuple(found.kind, found.corner, found.orientation), std::tuple(4U, 1U, 1U));
        EXPECT_TRUE(Within(found.frame, sim::SampleCodelineFrame(format)));
    }
}

TEST(Codeline, FramesAreMeasuredFromTheirCornerAndClipped) {
    ASSERT_EQ(Start(8), DI_OK);
    const TestImage cheque = SampleFront();
    const std::string line = sim::SampleCodeline(kNumber);
    // Corners count clockwise from the top left, so 4 is the bottom left, and offsets run inwards
    // from the corner.
    const auto read = [&](uint32_t corner, DI_FRAME frame, uint32_t fonts = DI_FONT_E13B) {
        return std::string(
            ReadLine(
                cheque,
                {.engine = 3, .corner = corner, .frame = frame, .fonts = fonts, .orientation = 1})
                .text);
    };
    // The huge width must be clipped to the page without overflowing when the offset is added.
    EXPECT_EQ(read(4, {0, 24, INT32_MAX, 104}), line);
    EXPECT_EQ(read(1, {0, 512, 5000, 5000}), line);
    EXPECT_EQ(read(1, {0, 24, 1400, 104}), "");
    // A frame wholly off the page is an empty result, not an error, since ReadLine expects DI_OK
    // here.
    EXPECT_EQ(read(4, {2000, 0, 100, 100}), "");
    EXPECT_EQ(read(4, {0, 24, 1400, 104}, DI_FONT_CMC7), "");
    // Half the width cuts the line: from the left corner its beginning is read, from the right
    // corner its end.
    EXPECT_THAT(read(4, {0, 24, 700, 104}),
                testing::AllOf(testing::StartsWith(line.substr(0, 6)), testing::Ne(line)));
    EXPECT_THAT(read(3, {0, 24, 700, 104}),
                testing::AllOf(testing::EndsWith(line.substr(line.size() - 6)), testing::Ne(line)));
    // The same strip measured from top and from bottom: 512 above, 104 high and 24 below make a
    // page 640 high.
    EXPECT_EQ(read(2, {0, 512, 700, 104}), read(3, {0, 24, 700, 104}));
}

TEST(Codeline, IsReadInAnyDirectionAndAtAnyResolution) {
    ASSERT_EQ(Start(8), DI_OK);
    // Each change comes with the orientation code it must lead to. A mirrored line has codes of
    // its own, and scaling by half as much again leaves the code at 1.
    const struct {
        DI_PROCESS_PARAMS change;
        uint32_t orientation;
    } cases[] = {
        {{.rotation = 90}, 7},
        {{.rotation = 180}, 4},
        {{.rotation = -90}, 6},
        {{.flips = 1}, 2},
        {{.flips = 1, .rotation = -90}, 5},
        {{.xScale = 150, .yScale = 150}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const TestImage cheque = SampleFront();
        ASSERT_EQ(cheque.process(c.change), DI_OK);
        const DI_READ_RESULT found =
            ReadLine(cheque, {.engine = 3, .fonts = DI_FONT_E13B, .orientation = c.orientation});
        EXPECT_EQ(found.text, sim::SampleCodeline(kNumber));
        EXPECT_EQ(found.orientation, c.orientation);

        // The frame reported holds the line: with a little room, it serves to read it again.
        const DI_FRAME roomy{found.frame.x - 45, found.frame.y - 45, found.frame.width + 90,
                             found.frame.height + 90};
        EXPECT_STREQ(ReadLine(cheque, {.engine = 3,
                                       .corner = 1,
                                       .frame = roomy,
                                       .fonts = DI_FONT_E13B,
                                       .orientation = c.orientation})
                         .text,
                     found.text);
    }
}

#ifdef DOV_HAVE_ZXING

TEST(Barcode, IsReadInItsFrameAndSymbologyOnly) {
    const TestImage cheque = SampleFront();
    // Offers three symbology bits, 0x100, 0x10 and 2; the result must name the one that matched,
    // 2.
    const DI_READ_RESULT found = Read(DI_ReadBarcode, cheque, {.engine = 1, .symbologies = 0x112});
    EXPECT_EQ(found.text, sim::SampleBarcode(kNumber));
    EXPECT_EQ(std::tuple(found.kind, found.orientation), std::tuple(2U, 1U));
    EXPECT_TRUE(Within(found.frame, sim::SampleBarcodeFrame()));

    for (const uint32_t other : {DI_BARCODE_EAN8, DI_BARCODE_PATCHCODE})
        EXPECT_STREQ(Read(DI_ReadBarcode, cheque, {.engine = 1, .symbologies = other}).text, "");
    EXPECT_STREQ(Read(DI_ReadBarcode, cheque,
                      {.engine = 1, .corner = 4, .frame = {0, 0, 1400, 100}, .symbologies = 2})
                     .text,
                 "");

    // The turns add up on the same image: after 90, 180 and 270 degrees the codes are 7, 4 and 6,
    // as for codelines.
    for (const uint32_t orientation : {7U, 4U, 6U}) {
        ASSERT_EQ(cheque.process({.rotation = 90}), DI_OK);
        EXPECT_EQ(Read(DI_ReadBarcode, cheque, {.engine = 1, .symbologies = 2}).orientation,
                  orientation);
    }
}

#else

TEST(Barcode, WithoutADecoderOnlyReadingFails) {
    // Starting succeeds without a decoder; the error, 801, comes with the first attempt to read.
    EXPECT_EQ(Start(DI_ENGINE_BARCODE), DI_OK);
    Read(DI_ReadBarcode, SampleFront(), {.engine = 1, .symbologies = 2}, 801);
}

#endif

} // namespace
} // namespace dov::test
