// The DOV5205AF has no recognition of its own: the host reads its optical codeline from a strip.
#include "wire.h"

namespace dov::test {
namespace {

constexpr uint8_t kE13b = 4;
constexpr uint32_t kPatience = 60000;

// Feed judges a reading by the recorded exchanges, because the host sends the codeline it has read
// from the strip back to the reader. A reader must be opened with OpenStripReader before Select or
// Feed is called.
class StripCodeline : public ReaderTest {
protected:
    void OpenStripReader(int firmwareLevel = 134) {
        Open({.model = "DOV5205AF", .firmwareLevel = firmwareLevel});
        Select({.otyp = kE13b});
    }

    // Sets mod to 1 whatever the caller gave. A failed ASSERT leaves just this helper, so the test
    // itself runs on.
    static void Select(DOV_REG_DECODE_EX decode) {
        decode.mod = 1;
        ASSERT_EQ(DOV_SetRegister_DecodeEx(kHandle, &decode), 0);
    }

    // Feeds sample 1 and gives what the host sent back for its strip, or else the failure.
    std::string Feed(uint32_t timeout = kPatience, const sim::Sheet& sheet = sim::SampleSheet(1)) {
        // Some tests feed more than once, so the record is emptied first; otherwise sent[0] below
        // could belong to an earlier document.
        reader.forgetExchanges();
        reader.load(sheet);
        uint8_t id = 0;
        EXPECT_EQ(DOV_DocStart(&id, 0, timeout), 0);
        const DOV_RESULT result = DOV_DocWaitFeed(id);
        const std::vector<sim::Exchange> sent = reader.exchanges(kSendData, kStrip);
        // The document is freed ahead of both returns, so a failed feed is ended in the same way
        // as a good one.
        EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
        // The lack of a strip write, not the result code, marks a failure. Turning the code into
        // text lets a test compare either outcome with one string.
        if (sent.empty())
            return "failed with " + std::to_string(result);
        EXPECT_THAT(result, testing::AnyOf(0, 1013));
        EXPECT_EQ(sent[0].ext, id);
        return {sent[0].payload.begin(), sent[0].payload.end()};
    }

    static std::string Failure(DOV_RESULT result) {
        return "failed with " + std::to_string(result);
    }

    void ChangeStripState(const std::function<void(Bytes&)>& change) const {
        // The tap outlives this call, so it holds its own copy of the change. Replies to other
        // reads pass through untouched.
        reader.setTap([=](const sim::Exchange& exchange, Bytes& reply) {
            if (exchange.cmd == kReadRegister && exchange.arg == kStrip)
                change(reply);
        });
    }

    const std::string codeline = sim::SampleCodeline(1);
};

// Fed askew, the cheque shows the reader's dark bed below its edge in the strip, and its line falls
// from one end to the other; neither costs a character.
TEST_F(StripCodeline, AChequeFedAskewIsReadWhole) {
    OpenStripReader();
    for (const double degrees : {-3.0, -1.5, 1.5}) {
        sim::Sheet sheet = sim::SampleSheet(1);
        sheet.skew = degrees;
        EXPECT_EQ(Feed(kPatience, sheet), codeline) << degrees;
    }
}

TEST_F(StripCodeline, EachOfSeveralDocumentsInFlightGetsItsOwn) {
    OpenStripReader();
    reader.loadSamples(4);
    std::array<uint8_t, 4> ids{};
    // All four documents are started before the first codeline is asked for, so a mix-up of ids
    // would show as another sample's text.
    for (uint8_t& id : ids)
        ASSERT_THAT(DOV_SingleDocHandle(kHandle, &id), testing::AnyOf(0, 1013));
    for (int number = 1; const uint8_t id : ids) {
        char text[256];
        // Goes in as the buffer's capacity, and is set afresh for each document because the call
        // gets its address.
        uint32_t size = sizeof text;
        EXPECT_EQ(DOV_ReceiveCodeline(kHandle, id, text, &size), 0);
        // The text received here begins with the tag o, which the payload that Feed returns does
        // not have.
        EXPECT_EQ(text, 'o' + sim::SampleCodeline(number++));
        EXPECT_EQ(DOV_DocFree(kHandle, id), 0);
    }
}

TEST_F(StripCodeline, IsReadAtEveryFirmwareLevelImageModeAndResolution) {
    const struct {
        int level;
        uint8_t mode;
        uint8_t resolution;
    } cases[] = {{113, 1, 2}, {122, 2, 2}, {132, 3, 4}, {134, 2, 1}, {134, 1, 6}, {134, 2, 6}};
    for (const auto& c : cases) {
        // The trace gives the row's index, such as 3 for {134, 2, 1}.
        SCOPED_TRACE(&c - cases);
        OpenStripReader(c.level);
        const DOV_REG_WINDOWS none{};
        ASSERT_EQ(DOV_SetRegister_Image(kHandle, c.mode, c.resolution, 8, 1, 1, 0, 60, 0, 0, &none),
                  0);
        EXPECT_EQ(Feed(), codeline);
    }
}

TEST_F(StripCodeline, AStripThatArrivesTurnedIsTurnedBack) {
    OpenStripReader();
    reader.setTap([](const sim::Exchange& exchange, Bytes& reply) {
        if (exchange.cmd == kReadData && exchange.arg == kStrip) {
            // Reversing all the bytes turns the strip by 180 degrees: two scan lines a b c and d e
            // f become f e d and c b a.
            std::reverse(reply.begin(), reply.end());
        } else if (exchange.cmd == kReadRegister && exchange.arg == kStrip) {
            // Wide enough to cut off the characters' feet if it were put at the wrong end.
            reply[12] = 0;
            reply[14] = 54;
        } else if (exchange.cmd == kReadRegister && exchange.arg >= 0x40 && exchange.arg <= 0x43) {
            // Flips the low four bits and keeps the high four, so 0x21 would become 0x2E.
            reply[5] ^= 0x0F;
        }
    });
    EXPECT_EQ(Feed(), codeline);
}

TEST_F(StripCodeline, TheZoneIsMeasuredFromTheRightHandEdge) {
    OpenStripReader();
    // The transit field stands 89 to 124 mm from that edge, and the sheet is 178 mm long.
    Select({.otyp = kE13b, .oos = 87, .olen = 39});
    // 87 + 39 = 126, so the zone holds the whole field with 2 mm to spare at either end. The dot
    // in the pattern matches any one character.
    EXPECT_THAT(Feed(), testing::MatchesRegex(":012345678."));
    // 87 + 255 = 342 mm reaches far past the end of the sheet, yet the zone is read as far as the
    // sheet goes and is not refused.
    Select({.otyp = kE13b, .oos = 87, .olen = 255});
    EXPECT_THAT(Feed(), testing::StartsWith(codeline.substr(0, 19)));
    // A zone that starts beyond the sheet's 178 mm is refused, and nothing is sent.
    Select({.otyp = kE13b, .oos = 200});
    EXPECT_EQ(Feed(), Failure(DOV_ERR_PARAM_HANDOVER));
}

TEST_F(StripCodeline, TheFontCodeChoosesThePasses) {
    OpenStripReader();
    const auto read = [&](uint8_t code) {
        // The code goes straight into the simulated reader's register. The library then reads that
        // register through its own call before the cheque is fed; the values returned are not
        // needed.
        Bytes decode = reader.registerBytes(0x81);
        decode[8] = code;
        reader.setRegisterBytes(0x81, decode);
        DOV_REG_DECODE_EX unused{};
        EXPECT_EQ(DOV_GetRegister_DecodeEx(kHandle, &unused), 0);
        return Feed();
    };
    for (const uint8_t code : {15, 0x41, 0xC4})
        EXPECT_EQ(read(code), codeline) << int{code};

    // To the other fonts, E13B is rejects.
    const auto frame = [](std::string text) {
        // With rejects and blanks removed, what is left shows which segments the record has and in
        // what order.
        std::erase_if(text, [](char c) { return c == '?' || c == ' '; });
        return text;
    };
    // An octal escape ends after three digits, whereas a hexadecimal one would swallow the f or a
    // behind it.
    EXPECT_EQ(frame(read(0x82)), "b\027f\027");
    EXPECT_EQ(frame(read(0x81)), "b\027f\027a\027");

    EXPECT_EQ(read(6), Failure(DOV_ERR_PARAM_HANDOVER));
    EXPECT_EQ(read(63), Failure(DOV_ERR_DI_OCR));
}

TEST_F(StripCodeline, NothingIsSentForAStripThatIsMissingLateOrTooHigh) {
    OpenStripReader();
    ChangeStripState([](Bytes& state) { state[2] = 0; });
    EXPECT_EQ(Feed(), Failure(-1000));

    ChangeStripState([](Bytes& state) { state[2] = 1; });
    // The tap puts 1 into each reply, so the state never moves on, and the timeout of 300 ends the
    // wait far sooner than kPatience would.
    EXPECT_EQ(Feed(300), Failure(DOV_ERR_IMAGE_NOT_READY));

    ChangeStripState([](Bytes& state) {
        state[3] = 0;
        state[4] = 60;
        state[5] = 0;
        state[6] = 240;
        state[9] = 0;
    });
    EXPECT_EQ(Feed(), Failure(DOV_ERR_DI_OCR));
}

// The installed library reads one document's optical codeline.
DOV_RESULT ReadWith(const InstalledLibrary& library) {
    // Both callers load the library first. The result of the wait is kept while the document is
    // freed and the device closed, in that order.
    EXPECT_EQ(library.Open(), 0);
    EXPECT_EQ(DOV_OF(library, DOV_SetRegister_Decode)(kHandle, 1, 0, kE13b, 0), 0);
    uint8_t id = 0;
    EXPECT_EQ(DOV_OF(library, DOV_DocStart)(&id, 0, kPatience), 0);
    const DOV_RESULT result = DOV_OF(library, DOV_DocWaitFeed)(id);
    EXPECT_EQ(DOV_OF(library, DOV_DocFree)(kHandle, id), 0);
    EXPECT_EQ(DOV_OF(library, DOV_Close_Device)(kHandle), 0);
    return result;
}

TEST_F(StripCodeline, WithoutFontsTheReaderOpensAndNoStripIsFetched) {
    Attach({.model = "DOV5205AF"});
    reader.loadSamples(1);
    InstalledLibrary library;
    library.Load();
    EXPECT_THAT(ReadWith(library), testing::AnyOf(0, 1013));
    // Not even the strip's state is asked for, although ReadWith has switched E13B on.
    EXPECT_THAT(reader.exchanges(kReadRegister, kStrip), testing::IsEmpty());
}

TEST_F(StripCodeline, DebugLevel128KeepsTheStripAndItsCorrectedZone) {
    Attach({.model = "DOV5205AF", .firmwareLevel = 132});
    reader.loadSamples(1);
    InstalledLibrary library({"DovFont", platform::LibraryFileName("dov_glib")});
    std::filesystem::create_directory("strips");
    // Written before Load, so that the settings are in place when the library starts. An absolute
    // path holds whatever the working folder is.
    WriteText(library.folder() / "dov_dll.ini",
              "[DEBUG]\nLEVEL=128\nIMGPATH=" +
                  platform::NarrowFromPath(std::filesystem::absolute("strips")));
    library.Load();
    EXPECT_THAT(ReadWith(library), testing::AnyOf(0, 1013));

    // The image library corrects the raw strip with code of its own; only the margin differs.
    const sim::Image strip = sim::ReadBmp("strips/o.bmp");
    const sim::Image zone = sim::ReadBmp("strips/oi.bmp");
    // Ends the test before the arithmetic on the pixels below if no strip was saved.
    ASSERT_FALSE(strip.empty());
    Bytes expected = strip.pixels;
    // At one byte a pixel this covers the last 24 rows; with a width of 600 it would be the last
    // 14400 bytes. They must be white in the zone whatever the raw strip holds there.
    std::fill(expected.end() - 24 * strip.width, expected.end(), 255);
    EXPECT_TRUE(zone.pixels == expected);
}

} // namespace
} // namespace dov::test
