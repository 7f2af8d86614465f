// The older generation's registers and documents, at the public door of a simulated DOV7200.
#include "scanning_fixture.h"
#include "wire.h"

#include <chrono>

namespace dov::test {
namespace {

using namespace std::chrono_literals;
using sim::Side;
using sim::View;

const sim::Config kOlder = {.model = "DOV7200"};

class Older : public ScanningTest {
protected:
    static Bytes Receive(uint8_t id, uint8_t selector, DOV_RESULT expected = 0) {
        Bytes image(8 << 20);
        auto size = static_cast<uint32_t>(image.size());
        EXPECT_EQ(DOV_ReceiveImage(kHandle, selector, id, image.data(), &size), expected);
        image.resize(expected == 0 ? size : 0);
        return image;
    }

    // The image library leaves 4 dots of background above and beside the page.
    static sim::Image Page(const Bytes& raw) {
        Bytes bitmap(3 * raw.size() + 2048);
        EXPECT_EQ(DOV_ConvertImage(kHandle, raw.data(), DOV_FMT_BMP, bitmap.data(), nullptr, 1), 0);
        const sim::Image image = sim::DecodeBmp(bitmap);
        return sim::Crop(image, {4, 4, image.width - 8, image.height - 4});
    }

    static std::pair<DOV_RESULT, std::string> Codeline(uint8_t id, uint32_t room = 256) {
        std::string text(room, 'x');
        uint32_t size = room;
        const DOV_RESULT result = DOV_ReceiveCodeline(kHandle, id, text.data(), &size);
        text.resize(room == 0 ? 0 : std::min<uint32_t>(size, room));
        return {result, text};
    }
};

// In colour the image library brightens what the sensor saw, so only grey is compared level by level.
TEST_F(Older, ADocumentGivesItsCodelineAndBothSidesAsTheyArePrinted) {
    for (const uint8_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        OpenWith(2, kOlder);
        SetImages({.mode = mode});
        const uint8_t id = Feed();
        ASSERT_NE(id, 0);
        EXPECT_EQ(Codeline(id), std::pair(0, "E" + sim::SampleCodeline(1)));
        const sim::Image front = Page(Receive(id, DOV_SEL_FRONT));
        const sim::Image rear = Page(Receive(id, DOV_SEL_REAR));
        ExpectPage(front, 1, Side::Front);
        ExpectPage(rear, 1, Side::Rear);
        EXPECT_EQ(front.channels, mode == 1 ? 1 : 3);
        if (mode == 1) {
            EXPECT_LT(sim::Difference(front, sim::SamplePage(1, Side::Front)), 2);
            EXPECT_LT(sim::Difference(rear, sim::SamplePage(1, Side::Rear)), 2);
        }
        EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
        EXPECT_EQ(reader.documentsHeld(), 0);
        EXPECT_EQ(reader.pocketed().size(), 1U);
    }
}

} // namespace
} // namespace dov::test
