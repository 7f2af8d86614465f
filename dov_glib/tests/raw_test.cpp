/*
 * Decodes raw QO, QR and QC images and compares them with the slow but plain reference decoder,
 * adding a few values worked out by hand so that the reference is checked too. Samples are built
 * by Make and MakeQc, decoded through DOV_ConvertImage or a handle, and read back from the bitmap.
 * The fixture also imports Watch as the image-quality function, which records pictures in shown
 * before their width is aligned. A single comparison can thus cover both the full picture and the
 * aligned output. A picture's width generally counts scan lines and its height counts samples.
 */
#include "helpers.h"
#include "raw_image.h"

namespace dov::glib::tests {
namespace {

// What the image-quality function has seen, which is each image before its width is aligned.
struct Shown {
    Picture picture;
    // Tells which of the two arguments carried the image.
    bool asFront;
};
// Global because the imported function gets no context argument. It has to be cleared before a
// conversion whose pictures are to be examined.
std::vector<Shown> shown;

int32_t GRLIB_CDECL Watch(GRLIB_IQA_BUFFER* front, GRLIB_IQA_BUFFER* rear) {
    // One image comes per call, as either the front or the rear, and the other pointer is null.
    EXPECT_NE(front == nullptr, rear == nullptr);
    const GRLIB_IQA_BUFFER* image = front ? front : rear;
    // The pixels start 20 bytes into the buffer, straight after its header fields.
    auto* pixels = reinterpret_cast<uint8_t*>(front ? front : rear) + 20;
    const int size = image->width * image->height * image->bitsPerPixel / 8;
    // The pixels are copied out here, before the buffer is zeroed. If the library went on to use
    // that buffer, the bitmap compared later would come out black.
    shown.push_back({{image->width, image->height, image->bitsPerPixel, {pixels, pixels + size}},
                     front != nullptr});
    std::fill_n(pixels, size, 0); // it is only a copy
    return 0;
}

class Raw : public testing::Test {
protected:
    Raw() {
        shown.clear();
        GRLIB_ImportRmsIqaMemFunc(Watch);
    }
    // Unregisters Watch, since the import would otherwise outlast the fixture and reach the tests
    // of other files.
    ~Raw() override { GRLIB_ImportRmsIqaMemFunc(nullptr); }

    static void ExpectDecoded(const Bytes& raw, const Picture& expected) {
        shown.clear();
        // Aligning a width below 4 leaves no pixels, so the conversion has to fail. Any picture
        // that Watch saw before that is still compared in full.
        if (expected.width >= 4)
            EXPECT_EQ(FromBmp(ConvertToBmp(raw)), Aligned(expected));
        else
            EXPECT_EQ(ConvertToFile(raw, GRLIB_FILE_BMP, "narrow.bmp"), DOV_CONV_ERR_FAILED);
        for (const Shown& image : shown)
            EXPECT_EQ(image.picture, expected);
    }

    // Decodes the sample and returns the reference picture, so that callers can check its size
    // against numbers of their own.
    static Picture ExpectPlain(const QoSample& sample) {
        Picture expected = PlainQo(Make(sample));
        ExpectDecoded(Make(sample), expected);
        return expected;
    }

    static Picture ExpectPlain(const QrSample& sample) {
        Picture expected = PlainQr(Make(sample));
        ExpectDecoded(Make(sample), expected);
        return expected;
    }
};

// An image of four equal pixels.
Bytes FlatQo(QoSample sample, uint8_t value) {
    sample.lines = 4;
    sample.samples = 1;
    Bytes raw = Make(sample);
    // Four lines of one sample make a picture 4 wide and 1 high, the narrowest that alignment
    // keeps. Its pixels are the last four bytes, after any shading table.
    std::fill(raw.end() - 4, raw.end(), value);
    return raw;
}

int FirstByte(const Bytes& raw) {
    return FromBmp(ConvertToBmp(raw)).pixels.at(0);
}

TEST_F(Raw, QoValuesWorkedOutByHand) {
    const auto shaded = [](int mode, uint8_t value, int gain, int dark) {
        // The first byte of the shading entry is the gain and the second the dark level.
        return FirstByte(Patched(FlatQo({.shadingMode = mode}, value), 32, 2, gain | dark << 8));
    };
    // A gain of 64 multiplies by 1.25 here: (200 - 20) * 1.25 = 225. Below the dark level the
    // result stops at 0. Mode 4 leaves the dark level out, 120 * 1.25 = 150, and in mode 6 the
    // same gain doubles, (120 - 20) * 2 = 200.
    EXPECT_EQ(shaded(2, 200, 64, 20), 225);
    EXPECT_EQ(shaded(2, 50, 64, 60), 0);
    EXPECT_EQ(shaded(4, 120, 64, 20), 150);
    EXPECT_EQ(shaded(6, 120, 64, 20), 200);
    EXPECT_EQ(FirstByte(FlatQo({.shadingMode = 0, .brightness = 100}, 0)), 128);
    EXPECT_EQ(FirstByte(FlatQo({.shadingMode = 0, .contrast = 100}, 76)), 0);
    EXPECT_EQ(FirstByte(FlatQo({.shadingMode = 0, .contrast = 100}, 178)), 253);
    // Type 9 multiplies by four and stops at 255: 20 gives 80, while 70 would give 280.
    EXPECT_EQ(FirstByte(FlatQo({.type = 9, .shadingMode = 0}, 20)), 80);
    EXPECT_EQ(FirstByte(FlatQo({.type = 9, .shadingMode = 0}, 70)), 255);
}

TEST_F(Raw, QoEveryShadingModeAndType) {
    for (int mode = 0; mode <= 6; ++mode) {
        for (const int type : {1, 2, 3, 4, 5, 6, 9}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", type " << type);
            // Neither 83 nor 37 is a multiple of 4, so alignment has something to drop whichever
            // of them becomes the width.
            ExpectPlain(QoSample{.lines = 83, .samples = 37, .type = type, .shadingMode = mode});
        }
    }
}

TEST_F(Raw, QoEveryOrientation) {
    // At 10 dpi, 157 mm are 61 dots.
    struct Size {
        int lines, samples;
        bool turned;
    };
    for (const Size size :
         {Size{131, 61, false}, {131, 62, true}, {70, 70, false}, {61, 70, false}, {60, 70, true}})
        for (int kind = 1; kind <= 9; ++kind)
            for (const int settings : {11, 12, 21, 22})
                for (const int type : {1, 4}) {
                    SCOPED_TRACE(testing::Message()
                                 << size.lines << " x " << size.samples << ", kind " << kind
                                 << ", settings " << settings << ", type " << type);
                    const Picture picture = ExpectPlain(QoSample{.lines = size.lines,
                                                                 .samples = size.samples,
                                                                 .type = type,
                                                                 .kind = kind,
                                                                 .settingA = settings / 10,
                                                                 .settingB = settings % 10,
                                                                 .dpiX = 10,
                                                                 .dpiY = 10});
                    // Kinds 3 to 5 keep their scan lines as the width whatever the size; the other
                    // kinds take the samples as the width when turned.
                    EXPECT_EQ(picture.width,
                              size.turned && (kind < 3 || kind > 5) ? size.samples : size.lines);
                }
}

TEST_F(Raw, QoQuarterTurnExchangesTheResolutions) {
    const auto dpi = [](int kind) {
        return Handle(Make(QoSample{
                          .lines = 100, .samples = 80, .kind = kind, .dpiX = 20, .dpiY = 10}))
            .dpi();
    };
    // The two resolutions differ so that an exchange can be seen.
    EXPECT_EQ(dpi(1), std::pair(10, 20));
    EXPECT_EQ(dpi(3), std::pair(20, 10)); // a window is never turned
}

TEST_F(Raw, QoEveryToneSetting) {
    for (int amount = -100; amount <= 100; ++amount) {
        for (QoSample sample :
             {QoSample{.brightness = amount},
              {.contrast = amount},
              {.brightness = amount, .contrast = 37},
              {.type = 9, .brightness = -60, .contrast = amount, .brightnessFirst = true}}) {
            sample.lines = 16;
            sample.samples = 16;
            sample.shadingMode = 0;
            Bytes raw = Make(sample);
            // A 16 x 16 image has one pixel for each of the 256 levels, so the whole tone curve is
            // compared for this setting. Without shading the pixels start right after the 32
            // header bytes.
            for (int level = 0; level < 256; ++level)
                raw[32 + level] = static_cast<uint8_t>(level);
            ASSERT_EQ(FromBmp(ConvertToBmp(raw)), PlainQo(raw)) << amount;
        }
    }
}

TEST_F(Raw, QoCropFindsThePaperWhicheverEdgesItTouches) {
    for (int edges = 0; edges < 16; ++edges) {
        for (const int type : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << "edges " << edges << ", type " << type);
            // The four bits of edges each switch one margin on, from paper that touches all edges
            // (0) to paper that touches none (15).
            const Margins margins{edges & 1 ? 31 : 0, edges & 2 ? 18 : 0, edges & 4 ? 23 : 0,
                                  edges & 8 ? 12 : 0};
            const Picture picture = ExpectPlain(QoSample{
                .lines = 260, .samples = 230, .type = type, .crop = true, .margins = margins});
            // Checks the size against the margins themselves, since the reference alone could
            // share a mistake with the library. With all margins on, the picture should be about
            // 260 - 49 = 211 by 230 - 35 = 195.
            EXPECT_NEAR(picture.width, 260 - margins.firstLines - margins.lastLines, 2);
            EXPECT_NEAR(picture.height, 230 - margins.firstSamples - margins.lastSamples, 2);
        }
    }
}

TEST_F(Raw, QoCropWithDarkBandsAndDust) {
    // A dark scan line inside the paper, and 100 or 101 bright specks on one outside it.
    for (int line = 0; line < 64; ++line) {
        for (const int specks : {0, 100, 101}) {
            Bytes raw = Make(QoSample{
                .lines = 64, .samples = 200, .shadingMode = 0, .crop = true, .margins = {20, 12}});
            const auto first = raw.begin() + 32 + 200 * line;
            // The inner fill returns the position after the specks, and the outer one blackens the
            // rest of the 200 samples. With no specks the whole line is dark.
            std::fill(std::fill_n(first, specks, 255), first + 200, 0);
            SCOPED_TRACE(testing::Message() << "line " << line << ", specks " << specks);
            ExpectDecoded(raw, PlainQo(raw));
        }
    }
}

TEST_F(Raw, QrValuesWorkedOutByHand) {
    const auto flat = [](QrSample sample, uint8_t value, uint8_t gain) {
        Bytes raw = Make(sample);
        // The gain table fills the bytes from 16 to 3087, and the pixels follow it.
        std::fill(raw.begin() + 16, raw.begin() + 3088, gain);
        std::fill(raw.begin() + 3088, raw.end(), value);
        return raw;
    };
    EXPECT_EQ(FirstByte(flat({}, 200, 100)), 255);
    // A gain of 28 multiplies by 1 + 28 / 256: 100 becomes 110.9, cut to 110. With 200 and a gain
    // of 100 the product passes 255 and stops there.
    EXPECT_EQ(FirstByte(flat({}, 100, 28)), 110);
    EXPECT_EQ(FirstByte(flat({.colorMode = 2}, 100, 0)), 145);
    // At 4 bits one byte holds two pixels, and each is widened to the middle of its step: 3 * 16 +
    // 8 = 56 and 12 * 16 + 8 = 200.
    EXPECT_EQ(FromBmp(ConvertToBmp(flat({.lines = 4, .samples = 2, .bits = 4}, 0x3C, 0))).pixels,
              (Bytes{56, 56, 56, 56, 200, 200, 200, 200}));
}

TEST_F(Raw, QrEveryArrangement) {
    const std::pair<int, int> modes[] = {{1, 0}, {3, 64}, {2, 0}, {2, 64}};
    for (const auto& [mode, layout] : modes)
        for (const int side : {1, 2})
            for (const int dpi : {100, 120, 145, 200})
                for (const int bits : {4, 8})
                    for (int lines = 66; lines < 72; ++lines) {
                        SCOPED_TRACE(testing::Message()
                                     << "mode " << mode << ", layout " << layout << ", side "
                                     << side << ", " << dpi << " dpi, " << bits << " bits, "
                                     << lines << " lines");
                        ExpectPlain(QrSample{lines, 19, side, mode, layout, bits, dpi});
                    }
}

TEST_F(Raw, QrCrop) {
    for (int edges = 0; edges < 8; ++edges)
        for (const int layout : {-1, 0, 64})
            for (const int side : {1, 2}) {
                SCOPED_TRACE(testing::Message()
                             << "edges " << edges << ", layout " << layout << ", side " << side);
                const int dpi = side == 1 ? 100 : 200;
                // The first margin grows with edges, from 25 to 31 lines, so that the paper does
                // not start at the same remainder each time.
                const Margins margins{edges & 1 ? 24 + edges : 0, edges & 2 ? 20 : 0,
                                      edges & 4 ? 30 : 0};
                const Picture picture = ExpectPlain(QrSample{.lines = 230,
                                                             .samples = 330,
                                                             .side = side,
                                                             .colorMode = layout < 0 ? 1 : 2,
                                                             .colorLayout = layout,
                                                             .dpiY = dpi,
                                                             .crop = true,
                                                             .margins = margins});
                // The paper is 230 - 31 - 20 = 179 lines wide and the crop leaves about 7 more. Of
                // the 330 samples, 301 remain at 100 dpi and 298 at 200 dpi.
                if (edges == 7 && layout < 0) {
                    EXPECT_NEAR(picture.width, 230 - 31 - 20 + 7, 2);
                    EXPECT_EQ(picture.height, 330 - 26 - (dpi == 100 ? 3 : 6));
                }
            }
}

TEST_F(Raw, QrGainIndexStaysInItsTable) {
    // The starts cover both ends of a line of 864 samples, the position just past it, and the
    // largest 16-bit number.
    for (const int start : {1, 300, 864, 865, 65535, 0})
        for (const int mode : {1, 2})
            ExpectPlain(QrSample{
                .lines = 12, .samples = 864, .colorMode = mode, .dpiY = 100, .gainStart = start});
}

TEST_F(Raw, TinyImagesStayInsideTheirBuffers) {
    for (const int lines : {1, 2, 3, 4, 5, 6, 7, 12, 63, 64})
        for (const int samples : {1, 2, 3, 5, 63, 64})
            for (const int side : {1, 2}) {
                SCOPED_TRACE(testing::Message() << lines << " x " << samples << ", side " << side);
                // The bit depth follows the side, 4 for side 1 and 8 for side 2, so both depths
                // are covered without another loop.
                for (const int layout : {0, 64})
                    ExpectPlain(QrSample{lines, samples, side, 2, layout, 4 * side, 200, 0, true});
                ExpectPlain(
                    QrSample{.lines = lines, .samples = samples, .side = side, .crop = true});
                ExpectPlain(QoSample{.lines = lines,
                                     .samples = samples,
                                     .type = side,
                                     .crop = true,
                                     .margins = {side - 1}});
            }
}

// Pictures of one call may take the memory of an earlier call's, so sizes alternate, larger ones
// following smaller, with a picture held in a handle all along.
TEST_F(Raw, PicturesInTurnKeepToTheirOwnMemory) {
    const Picture held = Noise(600, 400);
    const Handle handle(ToBmp(held));
    for (const auto& [lines, samples] :
         {std::pair{700, 432}, {200, 120}, {1400, 864}, {64, 64}, {1400, 864}, {1500, 900}}) {
        SCOPED_TRACE(testing::Message() << lines << " x " << samples);
        ExpectPlain(QoSample{.lines = lines, .samples = samples});
        ExpectPlain(QrSample{.lines = lines / 4, .samples = samples / 4, .side = 1});
    }
    // The handle was filled before the loop, so a conversion that took over its memory would show
    // here.
    EXPECT_EQ(handle.picture(), held);
}

TEST_F(Raw, QrUsesTheHandlesOwnMatrix) {
    const Matrix matrix{0, 1, 0, -0.5, 0.25, 2, 0.3, 0.3, 0.3};
    GRLIB_COLOR_COEFF coefficients;
    std::copy(matrix.begin(), matrix.end(), coefficients.m);
    const Bytes raw = Make(QrSample{.colorMode = 2});
    const Handle own;
    const Handle other;
    ASSERT_EQ(GRLIB_SetQRColorCoeff(own, &coefficients), 0);
    ASSERT_EQ(GRLIB_ConvertQRtoBitMap(own, raw.data()), 0);
    ASSERT_EQ(GRLIB_ConvertQRtoBitMap(other, raw.data()), 0);
    // The matrix belongs to one handle: the other one, converted afterwards from the same bytes,
    // still decodes with the default.
    EXPECT_EQ(own.picture(), Aligned(PlainQr(raw, matrix)));
    EXPECT_EQ(other.picture(), Aligned(PlainQr(raw)));
}

TEST_F(Raw, QrFailuresLeaveNoImageUnlessTheMagicIsWrong) {
    const Bytes raw = Make(QrSample{});
    const Handle handle(raw);
    // Changing the second letter of the magic makes the call fail before it touches the image
    // already held.
    EXPECT_EQ(GRLIB_ConvertQRtoBitMap(handle, Patched(raw, 1, 1, 'O').data()),
              GRLIB_ERR_BAD_HANDLE);
    EXPECT_TRUE(handle.hasImage());
    // Loading the handle has already shown one picture, which must not count against the failing
    // calls below.
    shown.clear();
    EXPECT_EQ(GRLIB_ConvertQRtoBitMap(handle, Patched(raw, 4, 1, 5).data()), GRLIB_ERR_BAD_HANDLE);
    EXPECT_EQ(GRLIB_ConvertQRtoBitMap(handle, Patched(raw, 5, 1, 6).data()), GRLIB_ERR_BAD_FORMAT);
    EXPECT_FALSE(handle.hasImage());
    EXPECT_TRUE(shown.empty());
}

TEST_F(Raw, QcIsFourTimesTheDifference) {
    const auto pair = [](uint8_t visible, uint8_t ultraviolet) {
        return MakeQc(FlatQo({.kind = 6, .shadingMode = 0}, visible),
                      FlatQo({.kind = 8, .shadingMode = 0}, ultraviolet));
    };
    // (130 - 100) * 4 = 120. The second pair would give 320 and stops at 255, and the third is
    // negative and stops at 0.
    EXPECT_EQ(FirstByte(pair(100, 130)), 120);
    EXPECT_EQ(FirstByte(pair(10, 90)), 255);
    EXPECT_EQ(FirstByte(pair(130, 100)), 0);
    // A file's addresses are not followed.
    EXPECT_EQ(Handle(Patched(Patched(pair(100, 130), 56, 4, 16), 64, 4, 16)).picture().pixels,
              Bytes(4, 120));
}

// Callers are not asked for the size of the bitmap that they receive, and size it from the raw
// header. A colour QR image gives three bytes for each of its scan lines.
TEST_F(Raw, TheRawHeaderBoundsTheBitmapThatItDecodesTo) {
    // 14 bytes of file header, 40 of image header and 256 palette entries of 4 bytes.
    constexpr size_t kHeaders = 1078;
    constexpr size_t kCanary = 64;
    const Bytes cases[] = {
        Make(QrSample{.lines = 600, .samples = 200, .side = 1, .colorMode = 2}),
        Make(QrSample{.lines = 600, .samples = 200, .side = 2, .colorMode = 2}),
        Make(QrSample{.lines = 600, .samples = 200, .colorMode = 2, .colorLayout = 64}),
        Make(QrSample{.lines = 601, .samples = 199, .bits = 4}),
        Make(QoSample{.lines = 601, .samples = 199, .type = 4}),
        MakeQc(Make(QoSample{.lines = 600, .samples = 200, .kind = 6}),
               Make(QoSample{.lines = 600, .samples = 200, .kind = 8})),
    };
    for (const Bytes& raw : cases) {
        SCOPED_TRACE(&raw - cases);
        const size_t room = raw::MostDecodedBytes(raw.data()) + kHeaders;
        // The bytes past the bound are filled with a known value, so a write beyond it changes
        // them.
        Bytes bitmap(room + kCanary, 0xA5);
        ASSERT_EQ(DOV_ConvertImage(0, raw.data(), GRLIB_FILE_BMP, bitmap.data(), nullptr, 1), 0);
        // Offset 2 of a bitmap file holds its total size.
        EXPECT_GT(Get(bitmap, 2, 4), room / 3); // the bound is not far out
        EXPECT_LE(Get(bitmap, 2, 4), room);
        EXPECT_EQ(Bytes(bitmap.begin() + static_cast<ptrdiff_t>(room), bitmap.end()),
                  Bytes(kCanary, 0xA5));
    }
}

TEST_F(Raw, QualityFunctionSeesFrontsAndRearsOnly) {
    for (int kind = 1; kind <= 9; ++kind)
        ConvertToBmp(Make(QoSample{.kind = kind}));
    ConvertToBmp(Make(QrSample{.side = 1}));
    ConvertToBmp(MakeQc(Make(QoSample{.kind = 7}), Make(QoSample{.kind = 9})));
    const Handle bitmap(ToBmp(Noise(4, 4)));
    GRLIB_ImportRmsIqaMemFunc(nullptr);
    ConvertToBmp(Make(QoSample{}));

    std::string sides;
    for (const Shown& image : shown)
        sides += image.asFront ? 'F' : 'R';
    // Eleven conversions run while Watch is imported, yet nine pictures reach it. The loaded
    // bitmap, and the conversion made after the import is cleared, add none.
    EXPECT_EQ(sides, "FRFRFRFRR");
}

} // namespace
} // namespace dov::glib::tests
