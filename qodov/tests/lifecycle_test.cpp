/*
 * Tests how handles are opened, used and closed: which reader an open picks, what makes it refuse,
 * and how readers with older firmware are served. Most tests build on the fixture, which
 * initialises the library before each of them and closes and deinitialises after it. The last test
 * stands outside the fixture, because it needs a library that has not been initialised yet, and it
 * puts one table of calls through both states.
 */
#include "fixture.h"

#include <functional>

namespace dov::test {
namespace {

using Lifecycle = Scanning;

// Deinit leaves the machine open but its handle unusable until the next Init, while Close ends the
// handle for good.
TEST_F(Lifecycle, AHandleSleepsThroughDeinitAndDiesWithClose) {
    // SetUp has initialised the library already, so a second Init is refused.
    EXPECT_EQ(QoDov_Init(nullptr), QD_ERR__BAD_ENVIRONMENT__INIT_ALREADY_DONE);
    Open();
    int32_t value = 0;
    QODOV_HINST other = machine;

    EXPECT_OK(QoDov_Deinit());
    EXPECT_EQ(QoDov_Deinit(), QD_ERR__BAD_ENVIRONMENT__INIT_NOT_DONE);
    EXPECT_EQ(QoDov_GetParam(machine, QD_PAR__POCKET, &value),
              QD_ERR__BAD_ENVIRONMENT__INIT_NOT_DONE);
    EXPECT_EQ(QoDov_GetParam(machine, QD_PAR__POCKET, nullptr),
              QD_ERR__BAD_VALUE__UNEXPECTED_NULL_POINTER);
    // `other` goes in as the live handle, so the null afterwards shows that the failed open wrote
    // to it.
    EXPECT_EQ(QoDov_Open(&other, 2, nullptr), QD_ERR__BAD_VALUE__INVALID_COMMUNICATION_INTERFACE);
    EXPECT_EQ(other, nullptr);
    // The first field is the structure's version.
    const QODOV_INIT_OPTS future{2};
    EXPECT_EQ(QoDov_Init(&future), QD_ERR__BAD_VALUE__INVALID_STRUCTURE_VERSION);

    // The same handle works again without a new open. TearDown also needs the library initialised,
    // for its own Close and Deinit.
    EXPECT_OK(QoDov_Init(nullptr));
    EXPECT_EQ(Get(QD_PAR__POCKET), 1);

    // The fixture's Close() sets `machine` to null, so the old value is kept to show that a closed
    // handle is refused.
    other = machine;
    Close();
    EXPECT_EQ(reader.openHandles(), 0);
    EXPECT_EQ(QoDov_Close(other), QD_ERR__BAD_VALUE__INVALID_INSTANCE_HANDLE);
    EXPECT_EQ(QoDov_Close(nullptr), QD_ERR__BAD_VALUE__INVALID_INSTANCE_HANDLE);
}

TEST_F(Lifecycle, ASecondOpenLeavesTheFirstMachineAlone) {
    Open();
    // A pocket other than 1, the value that a newly opened machine has, so that a reset by the
    // second open would show.
    Set({{QD_PAR__POCKET, 3}});
    QODOV_HINST second = nullptr;
    EXPECT_EQ(QoDov_Open(&second, QD_MI__USB, nullptr),
              QD_ERR__OPEN_FAILURE__MACHINE_ALREADY_IN_USE);
    EXPECT_EQ(Get(QD_PAR__POCKET), 3);
}

TEST_F(Lifecycle, OpensTheReaderThatWasAskedFor) {
    // Two of the three readers share a model, so that only the serial number can tell them apart.
    sim::AttachOnly({.model = "DOV7206", .serialNumber = "1111111"});
    sim::Attach({.model = "DOV8210", .serialNumber = "2222222"});
    sim::Attach({.model = "DOV7206", .serialNumber = "3333333"});
    // Without a model or a serial number the reader attached first is taken. Either of the two can
    // lead to a later one, and the last case needs the serial number to get past the first
    // DOV7206.
    const struct {
        QODOV_OPEN_OPTS options;
        int32_t model, size;
        const char* serial;
    } cases[] = {{{1, QD_MM__UNKNOWN, nullptr}, QD_MM__DOV7206, QD_SS__A6, "1111111"},
                 {{1, QD_MM__DOV8210, nullptr}, QD_MM__DOV8210, QD_SS__A4, "2222222"},
                 {{1, QD_MM__UNKNOWN, "2222222"}, QD_MM__DOV8210, QD_SS__A4, "2222222"},
                 {{1, QD_MM__DOV7206, "3333333"}, QD_MM__DOV7206, QD_SS__A6, "3333333"}};
    for (const auto& c : cases) {
        ASSERT_OK(QoDov_Open(&machine, QD_MI__USB, &c.options));
        int32_t model = 0;
        int32_t size = 0;
        // Seven digits and the terminating zero.
        char serial[8];
        EXPECT_OK(QoDov_GetInfo(machine, QD_INF__MACHINE_MODEL, &model));
        EXPECT_OK(QoDov_GetInfo(machine, QD_INF__SCAN_SIZE, &size));
        EXPECT_OK(QoDov_GetInfoStr(machine, QD_INF__SERIAL_NUMBER, serial, sizeof serial));
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(size, c.size);
        EXPECT_STREQ(serial, c.serial);
        // The serial number is text, so the call for numbers refuses its id.
        EXPECT_EQ(QoDov_GetInfo(machine, QD_INF__SERIAL_NUMBER, &size),
                  QD_ERR__BAD_VALUE__INVALID_INFO_ID);
        Close();
    }
}

// Each altered byte gets the digit of its own position, so the expected text shows which byte goes
// where: bytes 1, 2 and 3 give "1.23", and bytes 5, 6 and 7 give "5.67". Byte 4 stays as it is and
// supplies the first character.
TEST_F(Lifecycle, BuildsTheFirmwareVersionFromTheConfiguration) {
    Open();
    reader.setTap([](const sim::Exchange& command, sim::Bytes& reply) {
        if (command.cmd == 0x92 && command.arg == 0x10)
            for (const char byte : {1, 2, 3, 5, 6, 7})
                reply.at(byte) = '0' + byte;
    });
    const auto family = static_cast<char>(reader.registerBytes(0x10)[4]);
    // The machine is opened anew, so that the open as well as the query meets the altered reply.
    Close();
    ASSERT_OK(QoDov_Open(&machine, QD_MI__USB, nullptr));
    // The family character, ten more characters and the terminating zero fill the array exactly.
    char version[12];
    EXPECT_OK(QoDov_GetInfoStr(machine, QD_INF__FIRMWARE_VERSION, version, sizeof version));
    EXPECT_EQ(version, family + std::string(".1.23-5.67"));
}

// Whatever the reason for the refusal, the caller's handle has to be null and the device must have
// no handle left open.
TEST_F(Lifecycle, ARefusedOpenLeavesTheReaderClosed) {
    constexpr QODOV_ERROR tooOld = QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_VERSION;
    const struct {
        sim::Config config;
        QODOV_MACHINE_MODEL wanted;
        QODOV_ERROR result;
    } cases[] = {
        {{}, 9, QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_MODEL},
        {{}, QD_MM__DOV7211, QD_ERR__OPEN_FAILURE__MACHINE_NOT_PRESENT},
        {{.model = "DOV9200"}, 0, QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_MODEL},
        {{.hardware = {{16, 0}}}, 0, QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE}, // no pockets
        // Older readers share names with newer ones.
        {{.model = "DOV7210", .generation = 2}, 0, tooOld},
        {{.model = "DOV7205", .generation = 2}, 0, tooOld},
        {{.firmwareLevel = 116}, 0, tooOld},
    };
    for (const auto& c : cases) {
        reader = sim::AttachOnly(c.config);
        const QODOV_OPEN_OPTS options{1, c.wanted, nullptr};
        EXPECT_EQ(QoDov_Open(&machine, QD_MI__USB, &options), c.result);
        EXPECT_EQ(machine, nullptr);
        EXPECT_EQ(reader.openHandles(), 0);
    }
    // A reader in use elsewhere is refused as well. The Open() at the end attaches a new reader,
    // and shows that the library can still open one after all these refusals.
    reader = sim::AttachOnly();
    reader.setBusy(true);
    EXPECT_EQ(QoDov_Open(&machine, QD_MI__USB, nullptr),
              QD_ERR__OPEN_FAILURE__MACHINE_ALREADY_IN_USE);
    Open();
}

// The delay is refused as a value, yet a cheque still runs through with its codeline and both
// images.
TEST_F(Lifecycle, ServesFirmwareWithoutAFeederRegisterOrAStartDelay) {
    OpenForCheques({.firmwareLevel = 124});
    EXPECT_EQ(QoDov_SetParam(machine, QD_PAR__TRANSPORT_START_DELAY, 1),
              QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE);
    reader.loadSamples(1);
    Batch batch;
    EXPECT_OK(batch.Run(machine));
    ExpectSample(batch.documents[0], 1);
}

// Firmware before level 129 has no second feeder selector, which the page scanner's open sets.
TEST_F(Lifecycle, APageScannerBeforeTheSecondFeederSelectorOpensWithoutIt) {
    // The levels on either side of the limit. OpenForCheques closes the machine of the pass
    // before.
    for (const int level : {128, 129}) {
        SCOPED_TRACE(level);
        OpenForCheques({.model = "DOV8210", .firmwareLevel = level});
        EXPECT_EQ(reader.registerBytes(0x8A)[1], level >= 129 ? 1 : 0);
        reader.loadSamples(1);
        Batch batch;
        EXPECT_OK(batch.Run(machine));
        ExpectSample(batch.documents[0], 1);
    }
}

// Letting the reader drop a cheque's images early is a saving of later firmware, not a need.
TEST_F(Lifecycle, ASorterBeforeTheEarlyFreeStillDeliversItsImages) {
    // This level is just below the 123 from which the early free exists. TransferImages passes
    // over DOV_ERR_NOT_SUPPORTED, so the images must arrive and the error queue must stay empty.
    OpenForCheques({.model = "DOV7211", .firmwareLevel = 122});
    reader.loadSamples(2);
    Batch batch;
    EXPECT_OK(batch.Run(machine));
    EXPECT_EQ(batch.errors, Errors{});
    ExpectSample(batch.documents[0], 1);
    ExpectSample(batch.documents[1], 2);
}

TEST_F(Lifecycle, CarriesOutCommands) {
    Open();
    // Drops the exchanges of the open, so that the count at the end covers the commands alone.
    reader.forgetExchanges();
    EXPECT_OK(QoDov_Exe(machine, QD_CMD__BEEP, QD_BF__HIGH, nullptr));
    EXPECT_OK(QoDov_Exe(machine, QD_CMD__BEEP, QD_BF__LOW, nullptr));
    EXPECT_OK(QoDov_Exe(machine, QD_CMD__CLEAR_PATH, 0, nullptr));
    EXPECT_EQ(QoDov_Exe(machine, QD_CMD__BEEP, 3, nullptr),
              QD_ERR__BAD_VALUE__INVALID_COMMAND_DATA);
    EXPECT_EQ(QoDov_Exe(machine, QD_CMD__CLEAR_PATH, 1, nullptr),
              QD_ERR__BAD_VALUE__INVALID_COMMAND_DATA);
    EXPECT_EQ(QoDov_Exe(machine, 3, 0, nullptr), QD_ERR__BAD_VALUE__INVALID_COMMAND_ID);
    // Exactly two beeps, the high one first: the command with data 3 was refused without a sound.
    EXPECT_EQ(reader.beeps(), (std::vector{5000, 2500}));
    EXPECT_EQ(reader.exchanges(0x80, 64).size(), 1U);
}

} // namespace
} // namespace dov::test

// Every door looks at its own arguments first, then at the library, then at the handle.
TEST(Doors, CheckTheirArgumentsThenTheLibraryThenTheHandle) {
    constexpr QODOV_ERROR null = QD_ERR__BAD_VALUE__UNEXPECTED_NULL_POINTER;
    constexpr QODOV_PARAMETER pocket = QD_PAR__POCKET;
    int32_t value = 0;
    int32_t values[4] = {1};
    uint32_t count = 4;
    char text[64];
    QODOV_ERROR error = QD_ERR__OK;
    // A later version than the 2 that Batch::Run passes.
    const QODOV_RUN_OPTS laterRun{.version = 3};
    // A bad argument and its result, where the door takes one; then good arguments.
    using Door = std::function<QODOV_ERROR(QODOV_HINST, bool good)>;
    // Each entry is called with good = false to provoke its own argument error. An entry with
    // QD_ERR__OK has no bad argument to offer, and is called with good ones only.
    const std::pair<Door, QODOV_ERROR> doors[] = {
        {[&](auto h, bool ok) { return QoDov_GetInfo(h, 1, ok ? &value : nullptr); }, null},
        {[&](auto h, bool ok) { return QoDov_GetInfoStr(h, 3, ok ? text : nullptr, 64); }, null},
        {[&](auto h, bool ok) { return QoDov_GetParam(h, pocket, ok ? &value : nullptr); }, null},
        {[&](auto h, bool) { return QoDov_SetParam(h, pocket, 1); }, QD_ERR__OK},
        {[&](auto h, bool ok) { return QoDov_GetParamVect(h, 110, values, ok ? &count : nullptr); },
         null},
        {[&](auto h, bool ok) { return QoDov_GetParamVect(h, 110, ok ? values : nullptr, &count); },
         null},
        {[&](auto h, bool ok) { return QoDov_SetParamVect(h, 110, ok ? values : nullptr, 1); },
         null},
        {[&](auto h, bool ok) { return QoDov_SetParamVect(h, 110, values, ok ? 1 : 0); },
         QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL},
        {[&](auto h, bool ok) { return QoDov_GetAllowedParamVals(h, 1, values, ok ? &count : 0); },
         null},
        {[&](auto h, bool ok) {
             return QoDov_GetAllowedParamRange(h, pocket, &value, ok ? &value : nullptr);
         },
         null},
        {[&](auto h, bool ok) { return QoDov_GetParamStr(h, 2300, ok ? text : nullptr, 64); },
         null},
        {[&](auto h, bool ok) { return QoDov_SetParamStr(h, 2300, ok ? "x" : nullptr); }, null},
        {[&](auto h, bool ok) { return QoDov_Run(h, 1, nullptr, ok ? nullptr : &laterRun); },
         QD_ERR__BAD_VALUE__INVALID_STRUCTURE_VERSION},
        {[&](auto h, bool) { return QoDov_Exe(h, QD_CMD__BEEP, QD_BF__LOW, nullptr); }, QD_ERR__OK},
        {[&](auto h, bool ok) { return QoDov_GetError(h, &error, ok ? &count : nullptr, nullptr); },
         null},
        {[&](auto h, bool) { return QoDov_Close(h); }, QD_ERR__OK},
    };
    // The address of a local variable, which no open can have handed out.
    const auto unknown = reinterpret_cast<QODOV_HINST>(&value);
    for (const auto& [door, badArgument] : doors) {
        SCOPED_TRACE(&door - &doors[0].first);
        // The handle is unknown and the library is not initialised, so several errors apply at
        // once. A bad argument has to win over both, and with good arguments the missing Init has
        // to win over the handle.
        if (badArgument != QD_ERR__OK) {
            EXPECT_EQ(door(unknown, false), badArgument);
        }
        EXPECT_EQ(door(unknown, true), QD_ERR__BAD_ENVIRONMENT__INIT_NOT_DONE);
    }

    // Starts with a value other than null, so that a handle left alone can be told from one that
    // was cleared. A wrong version leaves it alone, while an open that fails for want of an Init
    // sets it to null.
    QODOV_HINST opened = unknown;
    const QODOV_OPEN_OPTS laterOpen{2};
    EXPECT_EQ(QoDov_Open(nullptr, QD_MI__USB, nullptr), null);
    EXPECT_EQ(QoDov_Open(&opened, QD_MI__USB, &laterOpen),
              QD_ERR__BAD_VALUE__INVALID_STRUCTURE_VERSION);
    EXPECT_EQ(opened, unknown);
    EXPECT_EQ(QoDov_Open(&opened, QD_MI__USB, nullptr), QD_ERR__BAD_ENVIRONMENT__INIT_NOT_DONE);
    EXPECT_EQ(opened, nullptr);

    // With the library initialised and good arguments, the handle is the only thing left to
    // refuse. Null gets the same error as an unknown handle.
    ASSERT_OK(QoDov_Init(nullptr));
    for (const auto& [door, badArgument] : doors) {
        SCOPED_TRACE(&door - &doors[0].first);
        EXPECT_EQ(door(unknown, true), QD_ERR__BAD_VALUE__INVALID_INSTANCE_HANDLE);
        EXPECT_EQ(door(nullptr, true), QD_ERR__BAD_VALUE__INVALID_INSTANCE_HANDLE);
    }
    // Leaves the library uninitialised, as a fixture's SetUp expects to find it.
    EXPECT_OK(QoDov_Deinit());
}
