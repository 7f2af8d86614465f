#include <srbarcode.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZXing::BarcodeFormat;

constexpr int kWidth = 401; // so that the rows are padded
constexpr int kRowBytes = 404;
constexpr int kHeight = 60;

std::vector<uint8_t> Printed(BarcodeFormat format, const std::string& text) {
    const auto bars = ZXing::MultiFormatWriter(format).setMargin(30).encode(
        std::wstring(text.begin(), text.end()), kWidth, kHeight);
    std::vector<uint8_t> pixels(kRowBytes * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kRowBytes + x] = bars.get(x, y) ? 30 : 220;
    return pixels;
}

std::string Decode(int type, const std::vector<uint8_t>& pixels, int capacity = 64) {
    std::vector<char> text(capacity);
    const int length =
        SRBDecode(type, 0, 200, kWidth, kHeight, pixels.data(), text.data(), capacity);
    return length > 0 ? std::string(text.data(), length) : "(nothing)";
}

TEST(Decode, ReadsTheTypeAskedForAndNoOther) {
    const struct {
        int type;
        BarcodeFormat format;
        std::string text;
    } codes[] = {{8, BarcodeFormat::EAN8, "96385074"},
                 {25, BarcodeFormat::ITF, "0123456789"},
                 {128, BarcodeFormat::Code128, "DOV-42"}};
    for (const auto& code : codes) {
        const auto pixels = Printed(code.format, code.text);
        for (const int type : {0, 7, 8, 25, 128})
            EXPECT_EQ(Decode(type, pixels),
                      type == 0 || type == code.type ? code.text : "(nothing)")
                << type;
    }
}

TEST(Decode, KeepsWithinTheCapacity) {
    const auto pixels = Printed(BarcodeFormat::Code128, "DOV-42");
    EXPECT_EQ(Decode(128, pixels, 6), "DOV-42");
    EXPECT_EQ(Decode(128, pixels, 5), "(nothing)");
}

} // namespace
