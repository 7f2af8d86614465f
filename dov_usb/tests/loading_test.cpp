// What the library does when it is loaded and unloaded, and the log that it writes in between.
#include "wire.h"

#include <regex>

namespace dov::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// Ends its own line, so the banners can be put together from it and the text between.
constexpr const char* kRule = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";

// Loads an installed copy of the library while the test runs, so that loading and unloading can be
// watched. Settings are read from the library's own folder, whereas the log appears in the current
// one. Functions are called through DOV_OF, which takes them from that copy.
class Loading : public ReaderTest {
protected:
    // The settings have to be on disk before the library is loaded, which is when it takes up its
    // log level. `more` is added to the same section, unless it opens another.
    void Load(int level, const std::string& more = "") {
        WriteText(library.folder() / "dov_dll.ini",
                  "[DEBUG]\nLEVEL=" + std::to_string(level) + "\n" + more);
        library.Load();
    }

    // With its times and dates, once their form is known to be right, replaced by T and DATE.
    static std::string Text(const fs::path& file = "dov_usb.log") {
        // The patterns demand the exact width: ten places for a time after "@", six after
        // "elapsed" or "in". A number in another form is not replaced, and the comparison with the
        // expected text then fails.
        std::string text = ReadText(file);
        std::erase(text, '\r');
        for (const auto& [pattern, replacement] : {
                 std::pair{R"(@[ \d]{9}\d ms)", "@T ms"},
                 {R"((elapsed|in) [ \d]{5}\d ms)", "$1 T ms"},
                 {R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d \d{4})", "DATE"},
             })
            text = std::regex_replace(text, std::regex(pattern), replacement);
        return text;
    }

    // The library goes first, because it may still hold the reader that the base class is about to
    // take down. Tests that unload it themselves come through here a second time.
    void TearDown() override {
        library.Unload();
        ReaderTest::TearDown();
    }

    InstalledLibrary library{platform::LibraryFileName("dov_glib")};
};

TEST_F(Loading, ThereIsNoLogByDefault) {
    library.Load();
    ASSERT_EQ(library.Open(), 0);
    EXPECT_FALSE(fs::exists("dov_usb.log"));
}

TEST_F(Loading, TheLogShowsEachCallBetweenItsBanners) {
    Load(1, "LOGFILE=calls.txt\n");
    // The 9 shows that the second value is really written, since 0 is expected there. The first
    // holds 5 in its upper half and 26 in its lower, 327706 in all, which the log prints as 5.26.
    uint32_t version[2] = {0, 9};
    EXPECT_EQ(DOV_OF(library, DOV_GetVersion)(version, version + 1), 0);
    EXPECT_THAT(version, testing::ElementsAre(5 * 65536 + 26, 0));
    // No reader is open, so the call fails with 200. That gives the log an argument to show and a
    // result to mark with (!!!).
    EXPECT_EQ(DOV_OF(library, DOV_SetRegister_Pocket)(kHandle, 3), 200);
    // The closing banner is written on unloading, so the log can be compared only after this.
    library.Unload();

    // The image library's version may differ from build to build; its form is checked and the
    // numbers are replaced.
    const std::string glib = R"(dov_glib ver\.: 3\.\d+\.\d+\.\d+)";
    EXPECT_EQ(std::regex_replace(Text("calls.txt"), std::regex(glib), "GLIB"),
              std::string(kRule) + "@@@@@@@@@@ LOG STARTED @@@@@@@@@@\n" + kRule +
                  "@@@ DATE\n"
                  "@@@ dov_usb ver.: 5.26, GLIB @@@\n"
                  "@T ms enter: -<DOV_GetVersion                  > (DATE)\n"
                  "@T ms exit : -<DOV_GetVersion                  > [elapsed T ms; returned 0 ]\n\n"
                  "@T ms enter: -<DOV_SetRegister_Pocket          > (DATE)\n"
                  "pock:3\n"
                  "@T ms exit : -<DOV_SetRegister_Pocket          > "
                  "[elapsed T ms; returned 200 (!!!)]\n\n" +
                  kRule + "@@@@@@@@@@@ LOG ENDED @@@@@@@@@@@\n" + kRule + "@@@ DATE\n\n");
}

TEST_F(Loading, TheLogShowsResultsAndCallsInProgress) {
    // These eight characters are the digits of the two versions in the log: the first four give
    // 12.34, the last four 56.78.
    Attach({.hardware = {
                {0, '1'}, {1, '2'}, {2, '3'}, {3, '4'}, {4, '5'}, {5, '6'}, {6, '7'}, {7, '8'}}});
    Load(1);
    ASSERT_EQ(library.Open(), 0);
    // The tap runs while the outer call waits for its reply, so the version call is logged as a
    // nested one, with two dashes, and ends before the outer one does. The block sets one byte,
    // which comes back as path 0x12.
    reader.setTap([&](const sim::Exchange&, Bytes& reply) {
        reply = Block(12, {{7, 0x12}});
        DOV_OF(library, DOV_GetVersion)(nullptr, nullptr);
    });
    uint8_t path = 0;
    // Only the path is asked for. The log shows 255 for each value whose pointer is null.
    DOV_OF(library, DOV_GetRegister_Reader)
    (kHandle, nullptr, nullptr, nullptr, &path, nullptr, nullptr);
    reader.setTap({});

    const std::string text = Text();
    EXPECT_THAT(text,
                HasSubstr("@@@ Machine: DOV7206 s/n: 1234567 sys ver: 12.34, fw ver: 56.78 @@@\n"));
    EXPECT_THAT(
        text,
        HasSubstr(
            "exit : --<DOV_GetVersion                  > [elapsed T ms; returned 100 (!!!)]\n\n"
            "stat:255 err:255 feed:255 path:0x12 pock:255 bdg:255\n"
            "@T ms exit : -<DOV_GetRegister_Reader "));
    // Level 1 logs calls but not packets.
    EXPECT_THAT(text, Not(HasSubstr("USB OUT")));
}

TEST_F(Loading, TheLogTracesThePacketsOfThePlainFramingOnly) {
    Attach({.model = "DOV7200"});
    Load(2);
    ASSERT_EQ(library.Open(), 0);
    DOV_REG_COUNTER counters = {};
    DOV_OF(library, DOV_SetRegister_Counter)(kHandle, &counters);
    DOV_OF(library, DOV_GetRegister_Counter)(kHandle, &counters);
    // The request is the first transfer and the reply the second, so the failure appears on the
    // USB IN line.
    reader.spoilTransfer(2);
    DOV_OF(library, DOV_GetRegister_Counter)(kHandle, &counters);

    // The header takes 0xa bytes and the register 0x18. Writing sends the two separately, while
    // reading gets both at once: 0xa + 0x18 = 0x22.
    const std::string request = "Header (type=0x28, cmd=0x92, arg=0x85, ext=0, size=0x18)";
    EXPECT_THAT(
        Text(),
        HasSubstr("@T ms USB OUT->: Header (type=0x2a, cmd=0x91, arg=0x85, ext=0, size=0x18)"
                  ": sent 0xa of 0xa in T ms\n"
                  "@T ms USB OUT->: Data: sent 0x18 of 0x18 in T ms\n"
                  "@T ms USB OUT->: " +
                  request +
                  ": sent 0xa of 0xa in T ms\n"
                  "@T ms USB IN<- : " +
                  request + " + data: received 0x22 of 0x22 in T ms\n"));
    EXPECT_THAT(Text(), HasSubstr("??? USB ERROR: overlapped operation failed (code: 0x1f)\n"
                                  "@T ms*** ERROR: 0x1f *** USB IN<- : "));
    // Level 2 does not include what level 1 writes: packets are logged, calls are not.
    EXPECT_THAT(Text(), Not(HasSubstr("enter:")));

    DOV_OF(library, DOV_Close_Device)(kHandle);
    Attach();
    ASSERT_EQ(library.Open(), 0);
    const std::string before = Text();
    DOV_OF(library, DOV_GetRegister_Counter)(kHandle, &counters);
    // The same call on a reader with the other framing must not add a single line.
    EXPECT_EQ(Text(), before);
}

TEST_F(Loading, TheLogNamesTheStepOfAFailedOpen) {
    Load(4);
    reader.setBusy(true);
    EXPECT_EQ(library.Open(), 202);
    // Another reader takes the place of the busy one, so this attempt gets further and fails at
    // the check of the protocol. Both attempts go into the same log, the later one last.
    Attach({.firmwareLevel = 135});
    EXPECT_EQ(library.Open(), 201);
    const std::string text = Text();
    EXPECT_THAT(text, HasSubstr(" of file .\\src\\_Usb (0xe0001005: "));
    EXPECT_THAT(text, HasSubstr("*** Open device failed! ***\n"));
    EXPECT_THAT(text, testing::EndsWith("*** Wrong dov prot! ***\n"));
}

TEST_F(Loading, TheLogStartsAgainAbove100MiB) {
    constexpr uintmax_t kLimit = 104857600;
    WriteText("dov_usb.log", "");
    WriteText("dov_usb.log.old", "the one before");
    // Exactly 100 MiB is not yet above the limit, so the first load still appends to this file.
    // That makes it too large, and the second load moves it aside.
    fs::resize_file("dov_usb.log", kLimit);
    Load(1);
    library.Unload();
    const uintmax_t grown = fs::file_size("dov_usb.log");
    EXPECT_GT(grown, kLimit);

    Load(1);
    library.Unload();
    // The old file is replaced by the full one, and "the one before" is gone.
    EXPECT_EQ(fs::file_size("dov_usb.log.old"), grown);
    // The new log holds one loading and unloading, just as long as the one that was appended
    // before, since times and dates have a fixed width.
    EXPECT_EQ(fs::file_size("dov_usb.log"), grown - kLimit);
}

TEST_F(Loading, UnloadingClosesAReaderLeftOpen) {
    library.Load();
    ASSERT_EQ(library.Open(), 0);
    library.Unload();
    EXPECT_EQ(reader.openHandles(), 0);
    // Opening the reader once more shows that it has really been released.
    EXPECT_EQ(TryOpen(), 0);
}

TEST_F(Loading, ANewerReaderNeedsARecentImageLibrary) {
    const fs::path glib = library.folder() / platform::LibraryFileName("dov_glib");
    // Has to happen before loading, so that the library finds the outdated copy in its folder.
    fs::copy_file(BinFolder() / "outdated_glib.module", glib, fs::copy_options::overwrite_existing);
    Load(4);
    EXPECT_EQ(library.Open(), 1011);
    // The reader was already open when the version was refused, and has to be closed again.
    EXPECT_EQ(reader.openHandles(), 0);
    EXPECT_THAT(Text(), HasSubstr("dov_glib ver.: 3.8.2.9 @@@"));
    EXPECT_THAT(Text(), testing::EndsWith("*** Wrong glib ver! ***\n"));
    // An older model opens with the same outdated library still loaded.
    Attach({.model = "DOV7200"});
    EXPECT_EQ(library.Open(), 0);
}

// The image library hands the bitmaps that it is given to this library, which can convert them
// only with host image processing. An application may keep the image library after this one is
// gone, and must not be led into it then.
TEST_F(Loading, TheImageLibraryHandsBitmapsHereOnlyWhileThisLibraryIsLoaded) {
    constexpr DOV_RESULT kNoConverter = -11; // dov_glib's GRLIB_ERR_BAD_HANDLE
    library.Load();
    // The test holds the image library itself, so it stays in memory when the other one is
    // unloaded.
    const auto glib =
        platform::Module::Load(library.folder() / platform::LibraryFileName("dov_glib"));
    const auto convert = glib.Symbol<decltype(&DOV_ConvertImage)>("DOV_ConvertImage");
    ASSERT_EQ(library.Open(), 0);
    const char bitmap[] = "BM";
    // Two letters are no usable bitmap, but the code tells who answered: this one comes from the
    // library under test, which has no host processing for the open reader. After unloading, the
    // image library has to answer for itself.
    EXPECT_EQ(convert(0, bitmap, DOV_FMT_JPEG, nullptr, "a.jpg", 0), DOV_ERR_IMGLIB_MISSING);
    EXPECT_EQ(DOV_OF(library, DOV_Close_Device)(kHandle), 0);
    library.Unload();
    EXPECT_EQ(convert(0, bitmap, DOV_FMT_JPEG, nullptr, "a.jpg", 0), kNoConverter);
    EXPECT_FALSE(fs::exists("a.jpg"));
}

TEST_F(Loading, WithoutTheSimulatedDriverNoReaderIsFound) {
    // The driver is removed before the library is loaded, and the open then ends with 203, unlike
    // the 202 of a busy reader.
    fs::remove(library.folder() / platform::LibraryFileName("dov_simdrv"));
    library.Load();
    EXPECT_EQ(library.Open(), 203);
}

} // namespace
} // namespace dov::test
