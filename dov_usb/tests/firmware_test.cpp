// Firmware downloads into the simulated reader's loader and its recognition module, compared with
// the files that went in.
#include "firmware_files.h"
#include "wire.h"

namespace dov::test {
namespace {

namespace fw = sim::firmware;

constexpr uint8_t kFirmwarePage = 0x50;
constexpr uint8_t kAcknowledge = 0x50;
constexpr uint8_t kModuleKind = 1;
constexpr size_t kMemorySize = 4 << 20;

class FirmwareTest : public ReaderTest {
protected:
    DOV_RESULT Download(const FirmwareText& file) {
        WriteText("firmware.mot", file.text);
        return DOV_FirmwareDownload(kHandle, 0, "firmware.mot");
    }

    bool ReaderIsOpen() {
        char serial[DOV_SERIAL_NUMBER_SIZE];
        return DOV_GetSerialNumber(kHandle, serial) == 0;
    }

    std::vector<std::string> ModuleCommands(char letter) const {
        std::vector<std::string> found;
        for (const std::string& command : reader.moduleCommands()) {
            if (command.size() > 6 && command[6] == letter)
                found.push_back(command.substr(0, 9));
        }
        return found;
    }
};

// What a block download must leave: the boot code as it was, the file's bytes, and 0xFF around
// them.
sim::Bytes Expected(const sim::Bytes& before, const FirmwareText& file, uint32_t bootEnd) {
    sim::Bytes memory(kMemorySize, 0xFF);
    std::copy_n(before.begin(), bootEnd, memory.begin());
    for (const auto& [address, byte] : file.image) {
        if (address >= bootEnd)
            memory.at(address) = byte;
    }
    return memory;
}

// The first address that holds something else than expected.
std::optional<size_t> FirstMismatch(const sim::Bytes& memory, const sim::Bytes& expected) {
    if (memory.size() != expected.size())
        return 0;
    const auto difference = std::mismatch(memory.begin(), memory.end(), expected.begin());
    if (difference.first == memory.end())
        return std::nullopt;
    return static_cast<size_t>(difference.first - memory.begin());
}

// The file's bytes alone.
std::optional<uint32_t> FirstMissing(const sim::Bytes& memory, const FirmwareText& file) {
    for (const auto& [address, byte] : file.image) {
        if (memory.at(address) != byte)
            return address;
    }
    return std::nullopt;
}

// Names each case of a table after its first field.
constexpr auto NameOf = [](const auto& testCase) { return std::string(testCase.param.name); };

// ---- The reader's own firmware, in blocks ----

struct Generation {
    const char* name;
    sim::Config config;
    uint8_t fileKind;
    uint32_t bootEnd;
    FirmwareText file;
    int frames;
};

// Each file spans a block that holds only 0xFF, which is not sent.
Generation Newer() {
    FirmwareText file;
    file.format(fw::kFormatUnified, "DOV7206").version(3, 20);
    file.data(0x1000, Pattern(4096, 1)).data(0x3000, Pattern(100, 2));
    return {"newer", {.model = "DOV7206"}, 5, 0, file, 2};
}

// Its file also holds bytes for the boot code, which the host leaves out.
Generation Older() {
    FirmwareText file;
    file.format(fw::kFormatClassic, "DOV7200");
    file.data(0x0400, Pattern(2048, 3), '3').data(0x2000, Pattern(300, 4), '1');
    file.data(0x0001FFFC, BytesOf("0315"), '3');
    return {"older", {.model = "DOV7200"}, 0, 0x800, file, 3};
}

class BlockDownload : public FirmwareTest, public testing::WithParamInterface<Generation> {};

TEST_P(BlockDownload, LeavesTheFileInTheFlashAndClosesTheReader) {
    const Generation& generation = GetParam();
    Open(generation.config);
    const sim::Bytes expected =
        Expected(reader.flash(generation.fileKind), generation.file, generation.bootEnd);

    ASSERT_EQ(Download(generation.file), 0);
    EXPECT_EQ(FirstMismatch(reader.flash(generation.fileKind), expected), std::nullopt);
    EXPECT_EQ(reader.exchanges(kSendData, kFirmwarePage).size(),
              static_cast<size_t>(generation.frames));
    EXPECT_EQ(reader.firmwareRestarts(), 1);
    EXPECT_EQ(reader.openHandles(), 0);
    EXPECT_FALSE(ReaderIsOpen());
}

TEST_P(BlockDownload, InterruptedAtAnyTransferFailsAndSucceedsWhenRepeated) {
    const Generation& generation = GetParam();
    Open(generation.config);
    const sim::Bytes expected =
        Expected(reader.flash(generation.fileKind), generation.file, generation.bootEnd);
    const uint64_t start = reader.transfers();
    ASSERT_EQ(Download(generation.file), 0);
    const uint64_t transfers = reader.transfers() - start;

    for (uint64_t n = 1; n <= transfers; ++n) {
        SCOPED_TRACE("transfer " + std::to_string(n));
        ASSERT_EQ(TryOpen(), 0);
        reader.spoilTransfer(n);
        EXPECT_NE(Download(generation.file), 0);
        EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
        EXPECT_TRUE(ReaderIsOpen());

        const int restarts = reader.firmwareRestarts();
        ASSERT_EQ(Download(generation.file), 0);
        EXPECT_EQ(reader.firmwareRestarts(), restarts + 1);
        EXPECT_EQ(FirstMismatch(reader.flash(generation.fileKind), expected), std::nullopt);
    }
}

TEST_P(BlockDownload, UnpluggedAtAnyBlockFailsAndSucceedsOnceOpenAgain) {
    const Generation& generation = GetParam();
    Open(generation.config);
    const sim::Bytes expected =
        Expected(reader.flash(generation.fileKind), generation.file, generation.bootEnd);

    for (int block = 1; block <= generation.frames; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        // Pulled out while the reader takes the block in.
        int frames = 0;
        reader.setTap([&](const sim::Exchange& command, sim::Bytes&) {
            if (command.cmd == kSendData && command.arg == kFirmwarePage && ++frames == block)
                reader.spoilTransfer(2, sim::TransferFault::Unplug);
        });
        EXPECT_EQ(Download(generation.file), DOV_ERR_COMM);
        reader.setTap({});
        reader.plugIn();

        ASSERT_EQ(TryOpen(), 0);
        EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
        ASSERT_EQ(Download(generation.file), 0);
        EXPECT_EQ(FirstMismatch(reader.flash(generation.fileKind), expected), std::nullopt);
        ASSERT_EQ(TryOpen(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, BlockDownload, testing::Values(Newer(), Older()), NameOf);

// ---- Files and answers that are refused ----

struct Refusal {
    const char* name;
    FirmwareText file;
    DOV_RESULT result;
    bool reset; // the reader was taken into its loader first
};

FirmwareText Unified() {
    FirmwareText file;
    file.format(fw::kFormatUnified, "DOV7206");
    return file;
}

std::vector<Refusal> Refusals() {
    return {
        {"NoDataRecord", Unified().version(3, 1), DOV_ERR_FILE_READ, true},
        {"BadChecksum", Unified().data(0x100, Pattern(64, 5)).record('2', 0x200, {1, 2, 3}, 1),
         DOV_ERR_FILE_READ, true},
        {"PastTheImage", Unified().record('3', 0x003FFFF0, Pattern(32, 6)), DOV_ERR_FILE_READ,
         true},
        {"WrapsRound", Unified().record('3', 0xFFFFFFF0, Pattern(32, 7)), DOV_ERR_FILE_READ, true},
        {"CountBelowAddress", Unified().data(0x100, Pattern(8, 8)).line("S3020000FD"),
         DOV_ERR_FILE_READ, true},
        {"NotHex", Unified().data(0x100, Pattern(8, 8)).line("S2080001G0010203EF"),
         DOV_ERR_FILE_READ, true},
        {"OnlyErasedBytes", Unified().data(0x100, sim::Bytes(64, 0xFF)), DOV_ERR_FILE_READ, true},
        {"UnknownFormat", FirmwareText().format("XYZFORM", "DOV7206").data(0x100, Pattern(8, 9)),
         DOV_ERR_FW_MISMATCH, false},
        {"ModelOutsideItsFormat",
         FirmwareText().format(fw::kFormatA4Host, "DOV7206").data(0x100, Pattern(8, 9)),
         DOV_ERR_FW_MISMATCH, false},
        {"NoFormat", FirmwareText().data(0x100, Pattern(8, 9)), DOV_ERR_FW_MISMATCH, false},
    };
}

class RefusedDownload : public FirmwareTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedDownload, LeavesTheReaderOpenInNormalMode) {
    Open({.model = "DOV7206"});
    const sim::Bytes before = reader.flash(5);
    EXPECT_EQ(Download(GetParam().file), GetParam().result);
    EXPECT_EQ(reader.exchanges(kControl, 0x10).size(), GetParam().reset ? 1U : 0U);
    EXPECT_TRUE(reader.exchanges(kSendData, kFirmwarePage).empty());
    EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
    EXPECT_TRUE(ReaderIsOpen());
    if (!GetParam().reset) {
        EXPECT_EQ(reader.flash(5), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedDownload, testing::ValuesIn(Refusals()), NameOf);

TEST_F(FirmwareTest, WithoutAFileOrAReaderNothingIsSent) {
    EXPECT_EQ(DOV_FirmwareDownload(kHandle, 0, nullptr), 102);
    WriteText("firmware.mot", Unified().data(0x100, Pattern(8, 1)).text);
    EXPECT_EQ(DOV_FirmwareDownload(kHandle, 0, "firmware.mot"), DOV_ERR_COMM);
    Open({.model = "DOV7206"});
    EXPECT_EQ(DOV_FirmwareDownload(kHandle, 0, "missing.mot"), DOV_ERR_FILE_OPEN);
    EXPECT_TRUE(reader.exchanges().empty());
}

TEST_F(FirmwareTest, AnOlderReaderRefusesAFileForAnotherModelOrKindBeforeAnythingIsSent) {
    Open({.model = "DOV7200"});
    for (const auto& [format, model] :
         {std::pair{fw::kFormatClassic, "DOV7205"}, std::pair{fw::kFormatCompactA, "DOV5205"}}) {
        SCOPED_TRACE(model);
        EXPECT_EQ(Download(FirmwareText().format(format, model).data(0x1000, Pattern(16, 1))),
                  DOV_ERR_FW_MISMATCH);
    }
    EXPECT_TRUE(reader.exchanges().empty());

    // A reader that tells its kind takes only a file built for that kind.
    Open({.model = "DOV7200", .hardware = {{9, 0x81}}});
    EXPECT_EQ(
        Download(FirmwareText().format(fw::kFormatClassic, "DOV7200").data(0x1000, Pattern(16, 1))),
        DOV_ERR_FW_MISMATCH);
    EXPECT_TRUE(reader.exchanges().empty());
}

// A download that would leave the application erased.
TEST_F(FirmwareTest, AnOlderReadersFileWithBootCodeAloneIsRefused) {
    Open({.model = "DOV7200"});
    EXPECT_EQ(
        Download(FirmwareText().format(fw::kFormatClassic, "DOV7200").data(0, Pattern(64, 1))),
        DOV_ERR_FILE_READ);
    EXPECT_TRUE(reader.exchanges(kSendData, kFirmwarePage).empty());
    EXPECT_EQ(reader.firmwareRestarts(), 0);
    EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
}

TEST_P(BlockDownload, ABlockAcknowledgedUnderAnotherNumberFails) {
    Open(GetParam().config);
    int frames = 0;
    reader.setTap([&](const sim::Exchange& command, sim::Bytes& reply) {
        if (command.cmd == kSendData && command.arg == kFirmwarePage)
            ++frames;
        if (command.cmd == kReadRegister && command.arg == kAcknowledge && frames == 2)
            reply.at(4) = 3;
    });
    EXPECT_EQ(Download(GetParam().file), DOV_ERR_SHORT_REPLY);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
    EXPECT_TRUE(ReaderIsOpen());
}

// The older reader shows a block's number only once it is through with it: the host waits for it,
// 3 s at the most.
TEST_F(FirmwareTest, AnOlderReaderIsWaitedForUntilItShowsTheBlock) {
    Open(Older().config);
    int frames = 0;
    int polls = 0; // since the last frame
    int stuckAt = 0;
    reader.setTap([&](const sim::Exchange& command, sim::Bytes& reply) {
        if (command.cmd == kSendData && command.arg == kFirmwarePage) {
            ++frames;
            polls = 0;
        }
        if (command.cmd == kReadRegister && command.arg == kAcknowledge && frames > 0 &&
            (++polls <= 3 || frames == stuckAt))
            reply.at(4) = static_cast<uint8_t>(frames - 1);
    });
    EXPECT_EQ(Download(Older().file), 0);
    EXPECT_EQ(frames, Older().frames);

    ASSERT_EQ(TryOpen(), 0);
    frames = 0;
    stuckAt = 2;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Download(Older().file), DOV_ERR_SHORT_REPLY);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(frames, 2);
    EXPECT_GE(waited, std::chrono::milliseconds(3000));
    EXPECT_LT(waited, std::chrono::milliseconds(6000));
    EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
    EXPECT_TRUE(ReaderIsOpen());
}

// The reader's CRC runs over the data bytes alone, high bit first: 0x01 0x00 gives 0x100.
TEST_F(FirmwareTest, TheReaderAcknowledgesTheCrcOfTheDataBytes) {
    Open({.model = "DOV7206"});
    sim::Bytes acknowledgement;
    reader.setTap([&](const sim::Exchange& command, sim::Bytes& reply) {
        if (command.cmd == kReadRegister && command.arg == kAcknowledge)
            acknowledgement = reply;
    });
    EXPECT_EQ(Download(Unified().data(0x2000, {0x01, 0x00})), 0);
    EXPECT_EQ(acknowledgement, Block(12, {{0, 1}, {4, 1}, {10, 1}}));
}

// ---- The recognition module ----

TEST_F(FirmwareTest, AModuleImageGoesThroughTheModulesDialogueOnAnOlderReader) {
    Open({.model = "DOV7200"});
    const sim::Bytes before = reader.moduleMemory();
    FirmwareText file;
    file.format(fw::kFormatModule9303);
    file.data(0x10100, Pattern(700, 1), '3').data(0x30000, Pattern(64, 2), '3');

    reader.forgetExchanges();
    ASSERT_EQ(Download(file), 0);
    // The dialogue's polls carry the module's file kind as its texts do; the reset's does not.
    std::vector<uint8_t> polls;
    for (const sim::Exchange& exchange : reader.exchanges(kReadRegister))
        polls.push_back(exchange.ext);
    const std::vector<sim::Exchange> texts = reader.exchanges(kSendData, 0x80);
    EXPECT_TRUE(std::ranges::all_of(texts, [](const auto& e) { return e.ext == kModuleKind; }));
    ASSERT_GE(polls.size(), 2 * texts.size());
    EXPECT_EQ(std::count(polls.begin(), polls.end(), 0), 2); // the boot state and the reset
    const sim::Bytes memory = reader.moduleMemory();
    EXPECT_EQ(FirstMissing(memory, file), std::nullopt);
    EXPECT_TRUE(reader.moduleImageComplete());
    EXPECT_EQ(memory[0x10050], 0xFF);            // erased with its sector
    EXPECT_EQ(memory[0x20000], before[0x20000]); // a sector that the image leaves alone
    EXPECT_THAT(ModuleCommands('E'), testing::ElementsAre("@OCRX!E04", "@OCRX!E06"));
    EXPECT_THAT(ModuleCommands('c'), testing::ElementsAre("@OCRX!c21", "@OCRX!c05"));
    EXPECT_EQ(reader.moduleCommands().front(), "@OCRX!s");
    EXPECT_EQ(reader.moduleCommands().back(), "@OCRX!z");
    EXPECT_EQ(reader.moduleRestarts(), 1);
    EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
    EXPECT_EQ(reader.firmwareRestarts(), 0); // the module restarts, not the reader
    EXPECT_FALSE(ReaderIsOpen());
}

// Named by its first record alone; pieces of 512 bytes up to the last, which ends at the marker.
TEST_F(FirmwareTest, AnImageFor9300FillsItsSmallSectors) {
    Open({.model = "DOV7200", .moduleVersion = "9.8", .moduleStatus = 1, .moduleType = 0});
    FirmwareText file;
    file.line(fw::kModule9300FirstRecord);
    file.data(0x8000, Pattern(100, 1)).data(114684 - 508, Pattern(508, 2));
    ASSERT_EQ(Download(file), 0);

    const sim::Bytes memory = reader.moduleMemory();
    EXPECT_EQ(FirstMissing(memory, file), std::nullopt);
    for (size_t i = 0; i < 33; ++i) { // the first record's bytes
        const std::string digits(fw::kModule9300FirstRecord.substr(10 + 2 * i, 2));
        EXPECT_EQ(memory[0x4000 + i], std::stoul(digits, nullptr, 16));
    }
    EXPECT_TRUE(reader.moduleImageComplete());
    EXPECT_THAT(ModuleCommands('E'), testing::ElementsAre("@OCRX!E06", "@OCRX!E01", "@OCRX!E02"));
    EXPECT_EQ(reader.moduleCommands().at(reader.moduleCommands().size() - 4),
              "@OCRX!w0001BFFC,0004:4F4B9300"); // then its read, the configuration and the restart
}

// An image with nothing to write in the module's range would leave the marker's sector erased and
// the marker on it, over what remains of the old application: it is refused before the module is
// touched, as a block download with nothing to send is.
TEST_F(FirmwareTest, AModuleImageWithNothingInItsRangeLeavesTheModuleAlone) {
    struct Case {
        const char* name;
        uint8_t moduleType;
        FirmwareText file;
    };
    FirmwareText erasedBytes; // in the range, but all 0xFF
    erasedBytes.format(fw::kFormatModule9303).data(0x20000, sim::Bytes(600, 0xFF), '3');
    FirmwareText belowTheRange; // below 16384, where a 9300 image has no place
    belowTheRange.format(fw::kFormatModule9300).data(0x1000, Pattern(600, 1));
    const Case cases[] = {{"9303 of erased bytes", 1, erasedBytes},
                          {"9300 below its range", 0, belowTheRange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open({.model = "DOV7200", .moduleType = c.moduleType});
        const sim::Bytes before = reader.moduleMemory();
        EXPECT_EQ(Download(c.file), DOV_ERR_FILE_READ);
        EXPECT_THAT(reader.moduleCommands(), testing::ElementsAre("@OCRX!s", "@OCRX!v", "@OCRX!T"));
        EXPECT_EQ(FirstMismatch(reader.moduleMemory(), before), std::nullopt);
        EXPECT_TRUE(reader.moduleImageComplete());
        EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
        EXPECT_TRUE(ReaderIsOpen());
    }
}

// A piece that reads back otherwise fails by the order of the two texts, and resets the module.
TEST_F(FirmwareTest, APieceThatReadsBackOtherwiseResetsTheModule) {
    FirmwareText file;
    file.format(fw::kFormatModule9303).data(0x10200, Pattern(600, 1), '3'); // begins "01"
    // "F1" sorts after the expected "01", "00" before it.
    struct Spoil {
        size_t at;
        char digit;
        DOV_RESULT result;
    };
    for (const Spoil& spoil : {Spoil{0, 'F', -1}, Spoil{1, '0', 1}}) {
        SCOPED_TRACE(spoil.result);
        Open({.model = "DOV7200"});
        bool spoilt = false;
        reader.setTap([&](const sim::Exchange& command, sim::Bytes& reply) {
            const std::string_view read = "@OCRX!r00010200,0200:";
            if (!spoilt && command.cmd == 0x94 && command.arg == 0x80 &&
                std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size())
                    .starts_with(read)) {
                reply.at(read.size() + spoil.at) = static_cast<uint8_t>(spoil.digit);
                spoilt = true;
            }
        });
        EXPECT_EQ(Download(file), spoil.result);
        EXPECT_EQ(reader.moduleCommands().back(), "@RESET!");
        EXPECT_TRUE(ModuleCommands('z').empty());
        EXPECT_FALSE(reader.moduleImageComplete()); // its sector is erased, the marker not written
        EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
        EXPECT_TRUE(ReaderIsOpen());
    }
}

struct ModuleRefusal {
    const char* name;
    std::string_view format;
    std::string version;
    uint8_t status;
    uint8_t type;
};

class RefusedModule : public FirmwareTest, public testing::WithParamInterface<ModuleRefusal> {};

// A 9302 image has no known place in the module, so it is refused before a sector is erased.
TEST_P(RefusedModule, ErasesNothing) {
    const ModuleRefusal& refusal = GetParam();
    Open({.model = "DOV7200",
          .moduleVersion = refusal.version,
          .moduleStatus = refusal.status,
          .moduleType = refusal.type});
    FirmwareText file;
    file.format(refusal.format).data(0x20000, Pattern(64, 1), '3');
    EXPECT_EQ(Download(file), DOV_ERR_FW_MISMATCH);
    EXPECT_TRUE(ModuleCommands('E').empty());
    EXPECT_TRUE(ModuleCommands('w').empty());
    EXPECT_TRUE(reader.moduleImageComplete());
    EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
    EXPECT_TRUE(ReaderIsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Modules, RefusedModule,
    testing::Values(ModuleRefusal{"Module9300TooNew", fw::kFormatModule9300, "50.0", 0, 0},
                    ModuleRefusal{"Module9300AboveTheLowLimit", fw::kFormatModule9300, "10", 1, 0},
                    ModuleRefusal{"Module9300WellAboveTheLowLimit", fw::kFormatModule9300, "12.50",
                                  1, 0},
                    ModuleRefusal{"Module9302TooOld", fw::kFormatModule9302, "49.9", 0, 0},
                    ModuleRefusal{"Module9302WithoutARange", fw::kFormatModule9302, "60.0", 0, 0},
                    ModuleRefusal{"Module9303OfAnotherType", fw::kFormatModule9303, "12.5", 0, 2}),
    NameOf);

// The reader counts the module's answers in one byte, so the one after 255 is number 0.
TEST_F(FirmwareTest, TheModulesAnswerCountRunsRoundThroughZero) {
    Open({.model = "DOV7200"});
    reader.setTap([](const sim::Exchange& command, sim::Bytes& reply) {
        if (command.cmd == kReadRegister && command.arg == 0x11)
            reply.at(5) = static_cast<uint8_t>(reply.at(5) + 254);
    });
    FirmwareText file;
    file.format(fw::kFormatModule9302).data(0x20000, {1});
    // All three queries were answered, and the version is too old for this image.
    EXPECT_EQ(Download(file), DOV_ERR_FW_MISMATCH);
    EXPECT_THAT(reader.moduleCommands(), testing::ElementsAre("@OCRX!s", "@OCRX!v", "@OCRX!T"));
}

TEST_F(FirmwareTest, AReaderWithoutAModuleRefusesAModuleImage) {
    Open({.model = "DOV7200", .hardware = {{20, 0}}});
    EXPECT_EQ(Download(FirmwareText().format(fw::kFormatModule9303).data(0x20000, {1})),
              DOV_ERR_NO_OCR_MODULE);
    EXPECT_TRUE(reader.exchanges(kControl).empty());
}

TEST_F(FirmwareTest, AModuleFlashingInterruptedAnywhereResetsTheModuleAndCanBeRepeated) {
    Open({.model = "DOV7200"});
    FirmwareText file;
    file.format(fw::kFormatModule9303).data(0x10100, Pattern(600, 3), '3');
    const uint64_t start = reader.transfers();
    ASSERT_EQ(Download(file), 0);
    const uint64_t transfers = reader.transfers() - start;

    for (uint64_t n = 5; n < transfers; n += transfers / 9) {
        SCOPED_TRACE("transfer " + std::to_string(n));
        ASSERT_EQ(TryOpen(), 0);
        reader.spoilTransfer(n);
        EXPECT_NE(Download(file), 0);
        EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
        EXPECT_TRUE(ReaderIsOpen());
        ASSERT_EQ(Download(file), 0);
        EXPECT_EQ(FirstMissing(reader.moduleMemory(), file), std::nullopt);
        EXPECT_TRUE(reader.moduleImageComplete());
    }
}

// Where a module image lies in the module, and the sectors that its file's pieces erase, worked
// out by hand.
struct ModuleLayout {
    uint32_t rangeStart;
    uint32_t rangeEnd; // exclusive
    uint32_t sectorSize;
    std::vector<uint32_t> erased; // the sectors' first addresses
    uint32_t markerAddress;
    std::array<uint8_t, 4> marker;
};

struct ModuleFlashing {
    const char* name;
    sim::Config config;
    FirmwareText file;
    ModuleLayout layout;
};

void PrintTo(const ModuleFlashing& flashing, std::ostream* out) {
    *out << flashing.name;
}

// What the module must hold after a flashing: what it held before, with each sector that was
// erased blank, the file's bytes within the range written, and the marker on top.
sim::Bytes ExpectedModule(const sim::Bytes& before, const FirmwareText& file,
                          const ModuleLayout& layout) {
    sim::Bytes memory = before;
    for (const uint32_t sector : layout.erased)
        std::fill_n(memory.begin() + sector, layout.sectorSize, 0xFF);
    for (const auto& [address, byte] : file.image) {
        if (address >= layout.rangeStart && address < layout.rangeEnd)
            memory.at(address) = byte;
    }
    std::ranges::copy(layout.marker, memory.begin() + layout.markerAddress);
    return memory;
}

// 16 KiB sectors numbered from 0: the first record's bytes at 0x4000 (sector 1), 0x8000 (2), and
// the last piece, which ends at the marker in sector 6.
FirmwareText Module9300File() {
    FirmwareText file;
    file.line(fw::kModule9300FirstRecord);
    file.data(0x8000, Pattern(100, 1)).data(114684 - 508, Pattern(508, 2));
    // The record that names the image writes 33 bytes at 0x4000.
    for (size_t i = 0; i < 33; ++i) {
        const std::string digits(fw::kModule9300FirstRecord.substr(10 + 2 * i, 2));
        file.image[0x4000 + static_cast<uint32_t>(i)] =
            static_cast<uint8_t>(std::stoul(digits, nullptr, 16));
    }
    return file;
}

const ModuleLayout kLayout9300{
    16384, 114684, 16384, {0x4000, 0x8000, 0x18000}, 114684, fw::kModuleMarker9300};

// 64 KiB sectors numbered from 3, which the module keeps from 0x10000 (number 4) on.
FirmwareText Module9303File() {
    FirmwareText file;
    file.format(fw::kFormatModule9303);
    file.data(0x10100, Pattern(700, 3), '3').data(0x30000, Pattern(64, 4), '3');
    return file;
}

const ModuleLayout kLayout9303{
    0x10000, 0x400000, 0x10000, {0x10000, 0x30000}, 0x10000, fw::kModuleMarker9303};

std::vector<ModuleFlashing> ModuleFlashings() {
    return {
        {"Newer9300", {.model = "DOV7206", .moduleType = 0}, Module9300File(), kLayout9300},
        {"Older9300", {.model = "DOV7200", .moduleType = 0}, Module9300File(), kLayout9300},
        {"Newer9303", {.model = "DOV7206"}, Module9303File(), kLayout9303},
    };
}

class ModuleDownload : public FirmwareTest, public testing::WithParamInterface<ModuleFlashing> {};

// A reader whose kind byte is neither 0x84 nor 0x86 leaves its module to the module's own loader,
// whatever its generation: no block goes to the reader's loader.
TEST_P(ModuleDownload, WritesTheFileIntoTheModulesMemory) {
    const ModuleFlashing& flashing = GetParam();
    Open(flashing.config);
    const sim::Bytes expected =
        ExpectedModule(reader.moduleMemory(), flashing.file, flashing.layout);

    ASSERT_EQ(Download(flashing.file), 0);
    EXPECT_EQ(FirstMismatch(reader.moduleMemory(), expected), std::nullopt);
    EXPECT_TRUE(reader.moduleImageComplete());
    EXPECT_TRUE(reader.exchanges(kSendData, kFirmwarePage).empty());
    EXPECT_EQ(reader.moduleCommands().back(), "@OCRX!z");
    EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
    EXPECT_EQ(reader.firmwareRestarts(), 0); // the module restarts, not the reader
    EXPECT_FALSE(ReaderIsOpen());
}

INSTANTIATE_TEST_SUITE_P(Readers, ModuleDownload, testing::ValuesIn(ModuleFlashings()), NameOf);

struct BlockReader {
    const char* name;
    sim::Config config;
};

class ModuleBlocks : public FirmwareTest, public testing::WithParamInterface<BlockReader> {};

// A reader of kind 0x84 or 0x86 takes a module image as blocks, as it takes its own firmware, and
// passes them on to the module; the module's dialogue is not used.
TEST_P(ModuleBlocks, GoIntoTheModulesMemory) {
    Open(GetParam().config);
    const sim::Bytes before = reader.moduleMemory();
    FirmwareText file;
    file.format(fw::kFormatModule9303).data(0x10000, Pattern(5000, 4), '3');
    ASSERT_EQ(Download(file), 0);
    EXPECT_EQ(FirstMismatch(reader.moduleMemory(), Expected(before, file, 0)), std::nullopt);
    EXPECT_EQ(reader.exchanges(kSendData, kFirmwarePage).size(), 2U);
    EXPECT_THAT(reader.moduleCommands(), testing::IsEmpty());
    EXPECT_EQ(reader.firmwareRestarts(), 1); // ended with mode 0x20
    EXPECT_FALSE(ReaderIsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ModuleBlocks,
    testing::Values(BlockReader{"OlderUnified", {.model = "DOV7200", .hardware = {{9, 0x86}}}},
                    BlockReader{"NewerDual", {.model = "DOV7206", .hardware = {{9, 0x84}}}}),
    NameOf);

// A query whose exchange fails ends the check at once with the query's own code: the type query
// takes any answer, but not a failed exchange.
TEST_F(FirmwareTest, AFailedModuleQueryEndsTheCheckAtOnce) {
    struct Case {
        std::string query;
        DOV_RESULT result;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"@OCRX!s", -3, {"@OCRX!s"}},
        {"@OCRX!v", -4, {"@OCRX!s", "@OCRX!v"}},
        {"@OCRX!T", -3, {"@OCRX!s", "@OCRX!v", "@OCRX!T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        Open({.model = "DOV7206"});
        // The first poll after the query is sent fails.
        reader.setTap([&](const sim::Exchange& command, sim::Bytes&) {
            if (command.cmd == kSendData && command.arg == 0x80 &&
                std::string(command.payload.begin(), command.payload.end()) == c.query)
                reader.spoilTransfer(1);
        });
        EXPECT_EQ(Download(Module9303File()), c.result);
        EXPECT_EQ(reader.moduleCommands(), c.commands);
        EXPECT_TRUE(reader.moduleImageComplete());
        EXPECT_EQ(reader.loaderMode(), sim::LoaderMode::Normal);
        EXPECT_TRUE(ReaderIsOpen());
    }
}

// ---- What a file is for ----

TEST_F(FirmwareTest, TheFileTellsItsModelAndVersionWithoutAReader) {
    Open({.model = "DOV7200"}); // the older generation's way of keeping the version
    ASSERT_EQ(DOV_Close_Device(kHandle), 0);
    char model[DOV_MODEL_NAME_SIZE] = "x";
    uint32_t version = 1;
    EXPECT_EQ(DOV_FirmwareCtrl(0, "firmware.mot", model, &version, 0), 101);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_READ_FILE, nullptr, model, &version, 0), 102);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_READ_FILE, "missing.mot", model, &version, 0),
              DOV_ERR_FILE_OPEN);

    // An older reader's file keeps its version in a record at a fixed address.
    WriteText("firmware.mot", Older().file.text);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_READ_FILE, "firmware.mot", model, &version, 0), 0);
    EXPECT_STREQ(model, "DOV7200");
    EXPECT_EQ(version, 0x3000FU);

    WriteText("firmware.mot", FirmwareText()
                                  .format(fw::kFormatCompactB, "DOV5200")
                                  .version(4, 12)
                                  .data(0x9000, {1})
                                  .text);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_READ_FILE, "firmware.mot", model, &version, 0), 0);
    EXPECT_STREQ(model, "DOV5200");
    EXPECT_EQ(version, 0x4000CU);

    WriteText("firmware.mot", FirmwareText().format(fw::kFormatModule9303).data(0, {1}).text);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_READ_FILE, "firmware.mot", model, &version, 0), 0);
    EXPECT_STREQ(model, "DVOCR3");
}

// The simulated reader's system version is 03.14, and its module's 42.07.
TEST_F(FirmwareTest, ComparingOpensTheReaderAgainAndReadsItsVersion) {
    Open({.model = "DOV7206"});
    char model[DOV_MODEL_NAME_SIZE];
    uint32_t version = 0;
    WriteText("same.mot", Unified().version(3, 14).data(0x100, {1}).text);
    WriteText("other.mot", Unified().version(3, 15).data(0x100, {1}).text);

    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_COMPARE, "same.mot", model, &version, 0), 1);
    EXPECT_EQ(version, 0x3000EU);
    EXPECT_STREQ(model, "DOV7206");
    ASSERT_EQ(DOV_FirmwareDownload(kHandle, 0, "other.mot"), 0);
    EXPECT_FALSE(ReaderIsOpen());
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_COMPARE, "other.mot", model, &version, 0), 2);
    EXPECT_EQ(version, 0x3000EU);
    EXPECT_TRUE(ReaderIsOpen());
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_COMPARE | DOV_FW_READ_FILE, "other.mot", model, &version, 0),
              0);
    EXPECT_EQ(version, 0x3000FU);

    WriteText("module.mot", FirmwareText().format(fw::kFormatModule9300).data(0x4000, {1}).text);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_COMPARE, "module.mot", model, &version, 0), 1);
    EXPECT_EQ(version, 42U << 16 | 7);
}

// The older reader's file keeps its version in a record at a fixed address: 03.15 against 03.14.
TEST_F(FirmwareTest, ComparingWithAnOlderReaderReadsTheFilesFixedRecord) {
    Open(Older().config);
    char model[DOV_MODEL_NAME_SIZE];
    uint32_t version = 0;
    WriteText("older.mot", Older().file.text);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_COMPARE, "older.mot", model, &version, 0), 2);
    EXPECT_EQ(version, 0x3000EU);
    EXPECT_STREQ(model, "DOV7200");

    WriteText("module.mot", FirmwareText().format(fw::kFormatModule9303).data(0x10000, {1}).text);
    EXPECT_EQ(DOV_FirmwareCtrl(DOV_FW_COMPARE, "module.mot", model, &version, 0), 2);
    EXPECT_EQ(version, 42U << 16 | 7);
}

} // namespace
} // namespace dov::test
