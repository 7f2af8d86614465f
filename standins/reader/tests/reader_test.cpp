// The libraries' tests exercise the simulated reader. These hold it to what they rely on unseen.
#include "support/files.h"
#include "wire.h"

#include <gmock/gmock.h>

#include <chrono>

namespace dov::sim {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// The buffer is larger than either reply, so the count is the length of the reply itself.
TEST(Link, PadsOddRepliesFromLevel113) {
    for (const auto& [level, length] : {std::pair(112, 11U), std::pair(113, 12U)}) {
        AttachOnly({.firmwareLevel = level});
        Wire wire;
        Bytes reply(64);
        wire.out().Write(Wire::Header('(', 0x92, 0x84, 0, 1));
        EXPECT_EQ(wire.in().Read(reply, {}).count, length);
    }
}

// Each case commits one breach and collects it before the next begins. The loaded sheet supplies a
// valid id, so the request for an unprepared image fails for want of the order that prepares it,
// not for want of a document. The case with the unread reply comes last because it leaves the link
// out of step.
TEST(Link, RecordsBreaches) {
    AttachOnly().loadSamples(1);
    Wire wire;
    const uint8_t id = wire.Feed();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"header type", [&] { wire.out().Write(Wire::Header('*', 0x92, 0x11, 0, 12)); }},
        {"no such command", [&] { wire.Order(0x80, 0x99); }},
        {"has 16 bytes", [&] { wire.Order(0x91, 0x80, 0, Bytes(15)); }},
        {"no document", [&] { wire.Order(0x90, 0x20, 77); }},
        {"not prepared", [&] { wire.Request(0x94, 0x20, id, 100); }},
        {"last reply",
         [&] {
             wire.out().Write(Wire::Header('(', 0x92, 0x11, 0, 12));
             wire.Status();
         }},
    };
    for (const auto& [breach, commit] : cases) {
        commit();
        EXPECT_THAT(TakeBreaches(), HasSubstr(breach));
    }
}

// The count given to spoilTransfer starts at the next transfer: with 2, the first write passes,
// the second fails and the third passes again. After an unplug, plugging in does not revive the
// old handles; a newly made Wire works.
TEST(Link, SpoilsOnlyTheChosenTransferAndKeepsOldHandlesDead) {
    const Reader reader = AttachOnly();
    Wire wire;
    const Bytes reset = Wire::Header('*', 0x80, 32, 0, 0);
    reader.spoilTransfer(2);
    EXPECT_TRUE(wire.out().Write(reset).ok());
    EXPECT_FALSE(wire.out().Write(reset).ok());
    EXPECT_TRUE(wire.out().Write(reset).ok());

    reader.spoilTransfer(1, TransferFault::Unplug);
    EXPECT_FALSE(wire.out().Write(reset).ok());
    reader.plugIn();
    EXPECT_FALSE(wire.out().Write(reset).ok());
    EXPECT_TRUE(Wire().out().Write(reset).ok());
}

// Leaves something behind of each kind before the restart: a document, a changed register, an
// unread reply and a pending fault. Had the reply survived, the next Feed would record a breach,
// as in RecordsBreaches. The document ids start again at 1.
TEST(Link, ARestartReturnsToPowerOnUnderTheSameHandles) {
    const Reader reader = AttachOnly();
    reader.loadSamples(2);
    Wire wire;
    EXPECT_EQ(wire.Feed(), 1);
    reader.setRegisterBytes(0x80, {1, 4});
    wire.out().Write(Wire::Header('(', 0x92, 0x11, 0, 12)); // its reply is never read
    reader.spoilTransfer(1);

    reader.restart();
    EXPECT_FALSE(reader.spoilPending());
    EXPECT_EQ(reader.registerBytes(0x80).at(1), 1); // work mode 1
    EXPECT_EQ(reader.documentsHeld(), 0);
    EXPECT_EQ(wire.Feed(), 1);
    EXPECT_EQ(Breaches(), "");
}

// A rate of 1200 a minute allows one sheet every 50 ms, so three need at least 150. The clock
// starts before the first feed and is read once the last document's state byte is 2, when the
// pockets are filled too.
TEST(PaperPath, NeverRunsFasterThanItsRate) {
    const Reader reader = AttachOnly({.rate = 1200});
    reader.loadSamples(3);
    Wire wire;
    const auto start = std::chrono::steady_clock::now();
    wire.Feed();
    wire.Feed();
    const uint8_t last = wire.Feed();
    while (wire.Document(last)[2] != 2) {
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_THAT(reader.pocketed(), ElementsAre(Pocketed{1, 1}, Pocketed{2, 1}, Pocketed{3, 1}));
}

// The registers are set before the feed so that the sheet waits. Endorsement and pocket have to
// arrive before the order that releases it. A pocket sent afterwards changes nothing: the document
// still reports 3, and no breach is recorded.
TEST(PaperPath, HoldsADocumentForItsEndorsementAndPocket) {
    const Reader reader = AttachOnly();
    reader.setRegisterBytes(0x80, {1, 4});
    reader.setRegisterBytes(0x82, {1});
    reader.loadSamples(1);
    Wire wire;
    const uint8_t id = wire.Feed();
    EXPECT_EQ(wire.Status()[0], 2);
    wire.Order(0x93, 18, id, {'O', 'K'});
    wire.Order(0x91, 0x87, id, {3});
    wire.Order(0x90, 0x10, id);
    EXPECT_THAT(reader.pocketed(), ElementsAre(Pocketed{1, 3, "OK"}));

    wire.Order(0x91, 0x87, id, {2});
    EXPECT_EQ(wire.Document(id)[14], 3);
    EXPECT_EQ(Breaches(), "");
}

TEST(Sensor, GivesThePageOnlyThroughItsOwnTables) {
    const Reader reader = AttachOnly();
    reader.loadSamples(1, 7);
    Wire wire;
    const uint8_t id = wire.Feed();
    const Bytes block = wire.Document(id);
    // Sizes travel with the high byte first: 0x05 and 0xA8 make 1448 lines.
    const int lines = block[9] << 8 | block[10];
    const int samples = block[11] << 8 | block[12];
    wire.Order(0x90, 0x22, id);
    const Bytes raw = wire.Request(0x94, 0x20, id, lines * samples);

    const auto differenceWith = [&](uint8_t gainTable, uint8_t darkTable) {
        const Bytes gain = reader.calibrationTable(gainTable);
        const Bytes dark = reader.calibrationTable(darkTable);
        Image bed{.width = lines, .height = samples};
        // Raw lines are columns of the sheet, so walking the samples on the outside turns the
        // picture upright.
        for (int s = 0; s < samples; ++s) {
            for (int line = 0; line < lines; ++line) {
                // The host's correction: a raw value of 110 with dark 10 and gain 64 becomes 100 *
                // 384 / 256 = 150.
                const int value = (raw[line * samples + s] - dark[s]) * (256 + 2 * gain[s]) / 256;
                bed.pixels.push_back(static_cast<uint8_t>(std::clamp(value, 0, 255)));
            }
        }
        return Difference(Crop(bed, {24, 208, 1400, 640}), SamplePage(7, Side::Front));
    };
    // Tables 96 and 128 belong to the front in grey, 97 and 129 to the rear. One wrong table of
    // the two is enough to spoil the picture.
    EXPECT_LT(differenceWith(96, 128), 0.6);
    EXPECT_GT(differenceWith(97, 128), 4);
    EXPECT_GT(differenceWith(96, 129), 4);
}

TEST(Samples, AreToldApartUnlessMirrored) {
    for (const Format format : {Format::Cheque, Format::A4}) {
        Image page = SamplePage(300, Side::Rear, View::Grey, format);
        EXPECT_EQ(Identify(page), (PageIdentity{300, Side::Rear}));
        // Reverses the rows one by one, which keeps the size and the brightness values and changes
        // only the direction.
        for (auto row = page.pixels.begin(); row != page.pixels.end(); row += page.width)
            std::reverse(row, row + page.width);
        EXPECT_FALSE(Identify(page));
    }
}

TEST(Environment, NamesTheModelAndAFolderOfPages) {
    // BMP rows are padded to a multiple of four bytes. At 24 bits a pixel, a width of 701 takes
    // 2103 bytes and needs one more, so the comparison below also covers the padding.
    const Image page = Crop(SamplePage(1, Side::Front, View::Colour), {0, 0, 701, 400});
    ASSERT_TRUE(WriteBmp("b.front.bmp", page) && WriteBmp("a.front.bmp", page));
    EXPECT_EQ(ReadBmp("a.front.bmp").pixels, page.pixels);
    test::WriteText("b.micr", "C12?4\r\n");
    // The variables must be set before the first Wire is made, since no reader is attached
    // explicitly here.
    test::SetEnvironment("DOV_SIM_READER", "DOV7211");
    test::SetEnvironment("DOV_SIM_HOPPER", ".");
    test::SetEnvironment("DOV_SIM_RATE", "0");
    Wire wire;
    EXPECT_EQ(wire.Request(0x92, 0x10, 0, 46)[16], 12);
    // Page a was written second but is fed first, so names decide the order. It has no code line
    // file and answers with a single dash; page b gives its text without the line ending.
    EXPECT_EQ(wire.Request(0x94, 0x10, wire.Feed(), 1024), Bytes{'-'});
    const uint8_t second = wire.Feed();
    EXPECT_THAT(wire.Request(0x94, 0x10, second, 1024), ElementsAre('C', '1', '2', '?', '4'));
    EXPECT_EQ(wire.Document(second)[4], 5);
    EXPECT_EQ(wire.Status()[6], 0);
}

// Builds the 12 setting bytes with the baud rate high byte first: 9600 is 0x2580 and becomes 0, 0,
// 0x25, 0x80.
Bytes SerialSettings(uint8_t open, uint32_t baudRate, uint8_t parity, uint8_t dataBits,
                     uint8_t stopBits) {
    const auto byte = [&](int shift) { return static_cast<uint8_t>(baudRate >> shift); };
    return {open, 0, byte(24), byte(16), byte(8), byte(0), parity, dataBits, stopBits, 0, 0, 0};
}

TEST(SerialPort, PassesOnlyWhatItsSettingsCarry) {
    const Reader reader = AttachOnly();
    Wire wire;
    // What is sent comes back as received data. Five data bits keep the low five of each byte, so
    // 0xFF returns as 0x1F and 0x41 as 0x01. The cases after that spoil one setting at a time, and
    // nothing comes through.
    const std::pair<Bytes, Bytes> cases[] = {
        {SerialSettings(1, 9600, 'N', 8, 1), {0xFF, 0x41}},
        {SerialSettings(1, 115200, 'S', 5, 2), {0x1F, 0x01}},
        {SerialSettings(0, 9600, 'N', 8, 1), {}},
        {SerialSettings(1, 0, 'N', 8, 1), {}},
        {SerialSettings(1, 230400, 'N', 8, 1), {}},
        {SerialSettings(1, 9600, 'X', 8, 1), {}},
        {SerialSettings(1, 9600, 'N', 9, 1), {}},
        {SerialSettings(1, 9600, 'N', 8, 3), {}},
    };
    for (const auto& [settings, received] : cases) {
        wire.Order(0x91, 0x89, 0, settings);
        wire.Order(0x93, 0x72, 0, {0xFF, 0x41});
        EXPECT_EQ(wire.Request(0x94, 0x72, 0, 16), received);
    }

    wire.Order(0x91, 0x89, 0, SerialSettings(1, 9600, 'N', 8, 1));
    // Of 5000 bytes 4096 are kept, as 3000 and 1096 show, and the rest is lost.
    reader.serialArrive(Bytes(5000, 7));
    EXPECT_EQ(wire.Request(0x94, 0x72, 0, 3000), Bytes(3000, 7));
    EXPECT_EQ(wire.Request(0x94, 0x72, 0, 3000), Bytes(1096, 7));
    // Writing the settings again discards what was waiting to be read.
    reader.serialArrive({1, 2});
    wire.Order(0x91, 0x89, 0, SerialSettings(1, 9600, 'N', 8, 1));
    EXPECT_EQ(wire.Request(0x94, 0x72, 0, 16), Bytes{});
    wire.Order(0x93, 0x72, 0, Bytes(2049));
    EXPECT_THAT(TakeBreaches(), HasSubstr("at most 2048 bytes"));
    EXPECT_EQ(Breaches(), "");
}

TEST(SerialPort, OnTheOlderReaderHasItsSettingsInRegister0x72) {
    AttachOnly({.model = "DOV7200"});
    Wire wire;
    wire.Order(0x91, 0x72, 0, SerialSettings(1, 9600, 'N', 8, 1));
    EXPECT_EQ(wire.Request(0x92, 0x72, 0, 12), SerialSettings(1, 9600, 'N', 8, 1));
    // The largest block here is two bytes smaller than in the test above: 2046 pass whole, and one
    // more is a breach.
    wire.Order(0x93, 0x72, 0, Bytes(2046, 'a'));
    EXPECT_EQ(wire.Request(0x94, 0x72, 0, 4096), Bytes(2046, 'a'));
    wire.Order(0x93, 0x72, 0, Bytes(2047));
    EXPECT_THAT(TakeBreaches(), HasSubstr("at most 2046 bytes"));
    wire.Order(0x91, 0x89, 0, SerialSettings(1, 9600, 'N', 8, 1));
    EXPECT_THAT(TakeBreaches(), HasSubstr("no such command"));
}

} // namespace
} // namespace dov::sim
