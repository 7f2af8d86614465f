/*
 * Opens simulated readers of several models, firmware levels and hardware layouts, and checks both
 * what the caller gets back and what went over the wire. A test attaches a reader, changes its
 * registers, replies or transfers if need be, and then opens it; the order matters, since opening
 * is what reads them. The exchanges that the simulator recorded then show which tables and resets
 * the opening asked for. Failures are judged by their result code and by the count of open
 * handles, which must fall to zero. The last test closes and reopens a reader while two other
 * threads keep calling it.
 */
#include "wire.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace dov::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using Opening = ReaderTest;

std::string SerialNumber() {
    // The initial text shows whether a failed call touched the buffer: "error 200unset" means it
    // was left alone, "error -17" that it was emptied.
    char serial[DOV_SERIAL_NUMBER_SIZE] = "unset";
    const DOV_RESULT result = DOV_GetSerialNumber(kHandle, serial);
    return result == 0 ? serial : "error " + std::to_string(result) + serial;
}

std::vector<int> TablesRead(const sim::Reader& reader, uint32_t size) {
    std::vector<int> ids;
    for (const sim::Exchange& read : reader.exchanges(0x94)) {
        // The transfer size separates the kinds of table, and the ids stay in the order of
        // reading, which the tests compare as well.
        if (read.size == size)
            ids.push_back(read.arg);
    }
    return ids;
}

TEST_F(Opening, EveryKindOfReaderOpensAndNamesItself) {
    for (const sim::Config& config : std::vector<sim::Config>{
             {.model = "DOV7206"},
             {.model = "DOV7211"},
             {.model = "DOV5205AF"},
             {.model = "DOV8210"},
             {.model = "DOV7200"},
             {.model = "DOV7200", .interfaceKind = 1},
             {.model = "DOV7206", .firmwareLevel = 112, .interfaceKind = 1},
             {.model = "DOV7206", .firmwareLevel = 116},
             {.model = "Nameless"},
         }) {
        Attach(config);
        ASSERT_EQ(TryOpen(), 0) << config.model << " level " << config.firmwareLevel;
        EXPECT_EQ(opened.handle, 1U);
        EXPECT_EQ(opened.model, config.model);
        EXPECT_EQ(std::strlen(opened.identity), 2U);
        // Major version 5 in the high byte and 26 in the low one, 1306 in all.
        EXPECT_EQ(opened.version, 5 * 256 + 26);
        EXPECT_EQ(sim::Breaches(), "");
    }
}

TEST_F(Opening, TheReleaseNumberOrTheManufacturerMakesAReaderNewer) {
    uint8_t unit = 0;
    // The low release number leaves the manufacturer's name to decide here; in the next case the
    // name is mere filler and release 0x0300 decides. An older reader refuses the call with -17.
    Open({.usbRelease = 0x0200, .manufacturer = "Readers Srl"});
    EXPECT_EQ(DOV_Get_ScanUnit(&unit), 0);
    Open({.usbRelease = 0x0300, .manufacturer = std::string(80, 'x')});
    EXPECT_EQ(DOV_Get_ScanUnit(&unit), 0);
    Open({.model = "DOV7200"});
    EXPECT_EQ(DOV_Get_ScanUnit(&unit), -17);
}

TEST_F(Opening, ChoosesAmongReadersByModelAndSerialNumber) {
    Attach({.model = "DOV7206", .serialNumber = "111"});
    const sim::Reader second = sim::Attach({.model = "DOV7211", .serialNumber = "222"});
    sim::Attach({.model = "DOV7211", .serialNumber = "333"});

    // No wish at all takes the first reader, a model alone takes the first of that model, and a
    // serial number after the slash narrows it further. An asterisk stands for any model.
    const std::pair<const char*, const char*> cases[] = {{nullptr, "111"},
                                                         {"", "111"},
                                                         {"DOV7211", "222"},
                                                         {"DOV7211/333", "333"},
                                                         {"*/222", "222"}};
    for (const auto& [wanted, serial] : cases) {
        ASSERT_EQ(TryOpen(wanted), 0);
        EXPECT_EQ(SerialNumber(), serial);
    }
    // Both halves exist, but on different readers, and one reader must match both.
    EXPECT_EQ(TryOpen("DOV7206/222"), 203);
    EXPECT_EQ(SerialNumber(), "error 200unset") << "a failed open leaves no reader open";
    EXPECT_EQ(second.openHandles(), 0);
    // The asterisk is no wildcard for the serial number.
    EXPECT_EQ(TryOpen("*/*"), 203);

    // A match that is in use gives 202, not the 203 of no match. A wider wish passes over the busy
    // reader and takes the next one that fits.
    reader.setBusy(true);
    EXPECT_EQ(TryOpen("DOV7206"), 202);
    ASSERT_EQ(TryOpen("*"), 0);
    EXPECT_EQ(SerialNumber(), "222");
}

TEST_F(Opening, DetectionNamesEachReaderAndLeavesNoneOpen) {
    Open({.serialNumber = "111"});
    const sim::Reader older = sim::Attach({.model = "DOV7200", .serialNumber = "222"});

    DOV_DETECT_INFO info = {.version = 1};
    ASSERT_EQ(DOV_DetectDevice(1, &info), 0);
    EXPECT_STREQ(info.m, "DOV7200");
    EXPECT_STREQ(info.sn, "222");
    // The first reader was open before the detection, so the detection closes that one too.
    EXPECT_EQ(reader.openHandles() + older.openHandles(), 0);

    // Indexes count from 0, so 2 is past the two readers; the model left by the call before is
    // cleared.
    EXPECT_EQ(DOV_DetectDevice(2, &info), 203);
    EXPECT_STREQ(info.m, "");
    reader.setBusy(true);
    EXPECT_EQ(DOV_DetectDevice(0, &info), 202);
    info.version = 2;
    EXPECT_EQ(DOV_DetectDevice(1, &info), 101);
}

TEST_F(Opening, RefusesAProtocolThatIsTooNew) {
    // The highest level accepted depends on hardware byte 45: with 2 there, 129 opens and 130 does
    // not, while 134 still opens with 1.
    const struct {
        int level;
        uint8_t variant;
        DOV_RESULT result;
    } cases[] = {{135, 0, 201}, {130, 2, 201}, {134, 1, 0}, {129, 2, 0}};
    for (const auto& c : cases) {
        Attach({.firmwareLevel = c.level, .hardware = {{45, c.variant}}});
        EXPECT_EQ(TryOpen(), c.result) << c.level;
        EXPECT_EQ(reader.openHandles(), c.result == 0 ? 4 : 0);
    }
}

TEST_F(Opening, DownloadsTheTablesThatTheUnitsHave) {
    // Front infrared, rear grey only, with the second table set.
    Attach({.firmwareLevel = 120, .hardware = {{14, 18}, {15, 15}, {23, 0}, {42, 1}}});
    ASSERT_EQ(TryOpen(), 0);
    EXPECT_THAT(
        TablesRead(reader, 864),
        ElementsAreArray({96,  97,  98,  99,  100, 102, 104, 128, 129, 130, 131, 134, 136,
                          138, 192, 194, 196, 198, 200, 202, 208, 210, 212, 214, 216, 218}));
    // Tables of twice the size, 2 * 864, are read besides the single ones; at 300 dpi the sizes
    // are 1296 and 2592.
    EXPECT_THAT(TablesRead(reader, 1728),
                ElementsAreArray({144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 160, 161, 162,
                                  163, 164, 165}));

    // Front ultraviolet, rear an ultraviolet pair, at 300 dpi, on early firmware.
    Attach({.firmwareLevel = 113, .hardware = {{14, 19}, {15, 16}, {23, 3}, {42, 1}}});
    ASSERT_EQ(TryOpen(), 0);
    EXPECT_THAT(TablesRead(reader, 1296),
                ElementsAreArray({96,  97,  98,  99,  101, 103, 105, 128, 129, 130,
                                  131, 133, 178, 140, 179, 141, 177, 181, 183, 143}));
    EXPECT_THAT(TablesRead(reader, 2592),
                ElementsAreArray({144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
                                  160, 161, 162, 163, 166, 167, 168, 169, 170, 171}));
}

TEST_F(Opening, AnOlderReaderGivesThePagesOfItsImageMode) {
    const std::pair<uint8_t, std::vector<int>> cases[] = {
        {0, {}}, {1, {96, 97}}, {2, {100, 101, 102, 103, 104, 105}}, {3, {98, 99}}};
    for (const auto& [mode, pages] : cases) {
        Attach({.model = "DOV7200"});
        // The mode must be in the register before the opening, which picks the pages by it; mode 0
        // needs none.
        reader.setRegisterBytes(0x83, {mode});
        ASSERT_EQ(TryOpen(), 0);
        EXPECT_EQ(TablesRead(reader, 864), pages);
    }
}

TEST_F(Opening, ResetsOnlyTheSorter) {
    Attach({.model = "DOV7211"});
    ASSERT_EQ(TryOpen(), 0);
    EXPECT_EQ(reader.exchanges(0x80, 0x71).size(), 1U);
    Attach({.model = "DOV7206"});
    ASSERT_EQ(TryOpen(), 0);
    EXPECT_THAT(reader.exchanges(0x80), IsEmpty());
}

TEST_F(Opening, AFailedTransferAnywhereLeavesNothingOpen) {
    Attach({.model = "DOV7211"});
    ASSERT_EQ(TryOpen(), 0);
    // A clean opening gives the number of transfers to spoil. With 100 of them the loop tries 1 to
    // 10 singly, then 17, 24 and so on to 94, then each one up to 100.
    const uint64_t total = reader.transfers();
    // The calibration tables in between are all alike.
    for (uint64_t n = 1; n <= total; n += n < 10 || n + 10 > total ? 1 : 7) {
        Attach({.model = "DOV7211"});
        reader.spoilTransfer(n);
        EXPECT_EQ(TryOpen(), 200) << "transfer " << n;
        EXPECT_EQ(reader.openHandles(), 0);
    }
    // Only one transfer was spoiled, so the same reader opens at the next try.
    EXPECT_EQ(TryOpen(), 0);
}

// The hardware configuration names the reader's units, its firmware level and its recognition;
// zeros in place of what a short reply leaves out would open another reader than this one.
TEST_F(Opening, RefusesAHardwareConfigurationCutShort) {
    for (const char* model : {"DOV7200", "DOV7206"}) {
        for (const size_t length : {size_t{0}, size_t{9}, size_t{45}, size_t{46}}) {
            Attach({.model = model});
            reader.setTap([&](const sim::Exchange& request, Bytes& reply) {
                if (request.cmd == 0x92 && request.arg == 0x10)
                    reply.resize(length);
            });
            EXPECT_EQ(TryOpen(), length == 46 ? 0 : 200) << model << " " << length;
            EXPECT_EQ(reader.openHandles(), length == 46 ? 4 : 0) << model << " " << length;
            // The tap refers to this round's length, so it must go before that variable does.
            reader.setTap({});
        }
    }
}

TEST_F(Opening, SerialNumbersComeInEveryForm) {
    const auto serialOf = [this](const char* model, int level, const char* config) {
        Open({.model = model, .firmwareLevel = level, .userConfig = config});
        return SerialNumber();
    };
    // The serial number is the fifth field between the # signs. Newer readers give it from level
    // 117 on and take a run of # as one separator, so "*##B#C#D#7654321" still yields 7654321.
    EXPECT_EQ(serialOf("DOV7206", 116, "*A#B#C#D#7654321#X"), "error -17");
    EXPECT_EQ(serialOf("DOV7206", 117, "*A#B#C#D#7654321#X"), "7654321");
    EXPECT_EQ(serialOf("DOV7206", 123, "*##B#C#D#7654321"), "7654321");
    // Too few fields give an empty text and no error, and a number of 34 digits is cut to 31.
    EXPECT_EQ(serialOf("DOV7206", 123, "*A#B"), "");
    EXPECT_EQ(serialOf("DOV7206", 123, "*#B#C#D#0123456789012345678901234567890123"),
              "0123456789012345678901234567890");
    EXPECT_EQ(serialOf("DOV7200", 0, "*A#B#C#D#7654321#X"), "7654321");
    // An older reader counts the empty field between two # signs, which makes D the fifth. It also
    // needs a # after the number, and without one the call fails with -16.
    EXPECT_EQ(serialOf("DOV7200", 0, "*##B#C#D#7654321"), "D");
    EXPECT_EQ(serialOf("DOV7200", 0, "*A#B#C#D#7654321"), "error -16");
    EXPECT_EQ(serialOf("DOV7200", 0, "BANK 12 S/N:A77 REV:2"), "A77");

    // From level 124 the number is asked of the reader by a command of its own, and ten of the
    // eleven characters are kept.
    Open({.firmwareLevel = 124});
    Answer(reader, 0x94, 0x12, BytesOf("ABCDEFGHIJK"));
    EXPECT_EQ(SerialNumber(), "ABCDEFGHIJ");
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("94 12 05 11"));

    Open({.firmwareLevel = 123, .hardware = {{14, 0}}});
    EXPECT_EQ(SerialNumber(), "");
    EXPECT_THAT(TakeHeaders(reader), IsEmpty());
}

TEST_F(Opening, OtherCallsMayRaceIt) {
    Open();
    std::atomic<bool> stop = false;
    const auto hammer = [&] {
        while (!stop) {
            uint8_t thickness = 0;
            DOV_REG_HWCONFIG_EX config;
            // 200 is what a call gets while the reader is closed between two openings.
            for (const DOV_RESULT result :
                 {DOV_GetRegister_HWConfigEx(kHandle, &config), DOV_Set_2Thickness(kHandle, 3),
                  DOV_Get_2Thickness(kHandle, &thickness), DOV_Beep(kHandle, 0)})
                EXPECT_THAT(result, testing::AnyOf(0, 200));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    };
    std::thread first(hammer);
    std::thread second(hammer);
    for (int i = 0; i < 6; ++i) {
        const uint64_t before = reader.transfers();
        // Twenty more transfers prove that the other threads are at work before the reader is
        // taken from them.
        while (reader.transfers() < before + 20)
            std::this_thread::yield();
        // Even rounds close the reader first; odd ones open it again while it is still open.
        if (i % 2 == 0) {
            EXPECT_EQ(DOV_Close_Device(kHandle), 0);
        }
        if (TryOpen() != 0) {
            // An ASSERT would return past the joins, and destroying a running thread ends the
            // whole program. Going on would wait forever for transfers from a closed reader.
            ADD_FAILURE() << "the reader did not open again";
            break;
        }
    }
    stop = true;
    first.join();
    second.join();
}

} // namespace
} // namespace dov::test
