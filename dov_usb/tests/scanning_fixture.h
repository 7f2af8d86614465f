// For tests that send paper through the reader.
#pragma once

#include "reader_fixture.h"

#include <cstdio>

namespace dov::test {

inline constexpr uint32_t kBothSides = DOV_SEL_FRONT | DOV_SEL_REAR;

struct ImageSettings {
    uint8_t mode = 1;
    uint8_t resolution = 2;
    DOV_REG_WINDOWS windows = {};
    uint8_t crop = 1;
    uint8_t colour = 3; // the older generation's 2 asks for sixteen grey levels
    uint8_t greyDepth = 8;
};

class ScanningTest : public ReaderTest {
protected:
    // Opens a reader with `cheques` samples in its hopper. Runs write to the folder "out".
    void OpenWith(int cheques, const sim::Config& config = {}, const std::string& settings = "") {
        Open(config, settings);
        reader.loadSamples(cheques);
        std::filesystem::remove_all("out");
        std::filesystem::create_directory("out");
        ASSERT_EQ(DOV_SetImgPath("out"), 0);
    }

    static void SetWorkMode(uint8_t mode, uint8_t doubleFeed = 6) {
        ASSERT_EQ(DOV_SetRegister_General(kHandle, 1, mode, doubleFeed, 0, 0, 0), 0);
    }

    static void SetImages(const ImageSettings& images) {
        ASSERT_EQ(DOV_SetRegister_Image(kHandle, images.mode, images.resolution, images.greyDepth,
                                        images.colour, images.crop, DOV_CMP_HOST, 60, 0, 0,
                                        &images.windows),
                  0);
    }

    static uint8_t Feed() {
        uint8_t id = 0;
        EXPECT_EQ(DOV_SingleDocHandle(kHandle, &id), 0);
        return id;
    }

    static Bytes ReceiveRaw(uint8_t id, uint8_t selector) {
        Bytes image(16 << 20);
        auto size = static_cast<uint32_t>(image.size());
        EXPECT_EQ(DOV_ReceiveImage(kHandle, selector, id, image.data(), &size), 0);
        image.resize(size);
        return image;
    }

    static sim::Image Decode(const Bytes& raw) {
        Bytes bitmap(raw.size() + 2048);
        EXPECT_EQ(DOV_ConvertImage(kHandle, raw.data(), DOV_FMT_BMP, bitmap.data(), nullptr, 1), 0);
        return sim::DecodeBmp(bitmap);
    }

    static sim::Image ReceivePicture(uint8_t id, uint8_t selector) {
        return Decode(ReceiveRaw(id, selector));
    }

    // The file of a run with the prefix "c".
    static std::string RunFile(int number, const std::string& ending) {
        char name[32];
        std::snprintf(name, sizeof name, "out/c%010d", number);
        return name + ending;
    }

    static void ExpectPage(const sim::Image& image, int cheque, sim::Side side) {
        const bool right = sim::Identify(image) == sim::PageIdentity{cheque, side};
        EXPECT_TRUE(right) << "not side " << static_cast<int>(side) << " of cheque " << cheque;
    }

    // The three files of this number, from a run to BMP, are this cheque's.
    static void ExpectFiles(int number, int cheque) {
        EXPECT_EQ(ReadText(RunFile(number, ".txt")), "E" + sim::SampleCodeline(cheque));
        ExpectPage(sim::ReadBmp(RunFile(number, "f.bmp")), cheque, sim::Side::Front);
        ExpectPage(sim::ReadBmp(RunFile(number, "r.bmp")), cheque, sim::Side::Rear);
    }
};

} // namespace dov::test
