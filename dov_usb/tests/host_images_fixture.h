// For tests of host image processing, on the A4 reader.
#pragma once

#include "reader_fixture.h"

namespace dov::test {

inline constexpr uint8_t kUncropped = 2; // values of the image register's `crop`
inline constexpr uint8_t kNeverTurn = 32;
inline constexpr uint8_t kAlwaysTurn = 64;
inline constexpr uint8_t kCropOnHost = 128; // the host crops, and straightens on the way

// The whole of the A4 reader's bed, where a cheque lies when nothing crops it.
inline constexpr int kBedWidth = 1728;
inline constexpr int kChequeBedHeight = 688;

class HostImagesTest : public ReaderTest {
protected:
    struct ImageSettings {
        uint8_t mod = 1;
        uint8_t res = 2;
        uint8_t crop = kCropOnHost;
        uint8_t quality = 60;
        int8_t brightness = 0;
        DOV_REG_WINDOWS windows{};
        uint32_t mirrorRear = 1;
        uint32_t rescale = 1;
    };

    void OpenA4(const std::string& settings = "") {
        Open({.model = "DOV8210"}, settings);
        SetDecode({.mod = 1});
        SetImage({});
    }

    static void SetImage(const ImageSettings& s) {
        const DOV_REG_IMAGE_EX tail{1, 1, 1, s.mirrorRear, s.rescale};
        ASSERT_EQ(DOV_SetRegister_ImageEx(kHandle, s.mod, s.res, 8, 3, s.crop, 5, s.quality,
                                          static_cast<uint8_t>(s.brightness), 0, &s.windows, &tail),
                  0);
    }

    static void SetDecode(const DOV_REG_DECODE_EX& decode) {
        ASSERT_EQ(DOV_SetRegister_DecodeEx(kHandle, &decode), 0);
    }

    // Frees the document fed before; `id` is then the new one's.
    void Feed(const sim::Sheet& sheet) {
        if (id != 0) {
            EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
        }
        reader.load(sheet);
        ASSERT_EQ(DOV_SingleDocHandle(kHandle, &id), 0);
    }

    static sim::Sheet Askew(int number, double degrees, sim::Format format = sim::Format::Cheque) {
        sim::Sheet sheet = sim::SampleSheet(number, format);
        sheet.skew = degrees;
        return sheet;
    }

    Bytes Saved(uint8_t selector, uint8_t format = DOV_FMT_BMP) const {
        Bytes file(16 << 20);
        auto size = static_cast<uint32_t>(file.size());
        EXPECT_EQ(
            DOV_SaveDocImage(id, selector, format, DOV_SAVE_MEMORY, nullptr, file.data(), &size),
            0);
        file.resize(size);
        return file;
    }

    sim::Image Received(uint8_t selector) const {
        EXPECT_EQ(DOV_ReceiveDocImage(id, selector, 0), 0);
        return sim::DecodeBmp(Saved(selector));
    }

    // The text, or the code when that is neither success nor "nothing read".
    std::string Codeline() const {
        char text[DOV_CODELINE_SIZE];
        uint32_t size = sizeof text;
        const DOV_RESULT result = DOV_ReceiveCodeline(kHandle, id, text, &size);
        return result == 0 || result == DOV_ERR_CODELINE_EMPTY ? text : std::to_string(result);
    }

    uint8_t id = 0;
};

inline sim::Image Front(int number, sim::View view = sim::View::Grey) {
    return sim::SamplePage(number, sim::Side::Front, view);
}

inline sim::Image Rear(int number, sim::View view = sim::View::Grey) {
    return sim::SamplePage(number, sim::Side::Rear, view);
}

// A grey page, a quarter turn anticlockwise or clockwise.
inline sim::Image Turned(const sim::Image& page, bool clockwise) {
    sim::Image turned{.width = page.height, .height = page.width};
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x)
            turned.pixels.push_back(clockwise ? page.at(y, page.height - 1 - x)
                                              : page.at(page.width - 1 - y, x));
    }
    return turned;
}

} // namespace dov::test
