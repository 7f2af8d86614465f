/*
 * Drives a separately loaded copy of the library through one fixed series of calls and compares
 * the trace it leaves on disk with the expected text. UseLibrary writes the settings, loads the
 * copy, makes the calls and unloads it on return, so the tests read the log only afterwards, when
 * its closing banner is in place. Normalised then takes out what differs between runs and builds.
 */
#include "fixture.h"

#include "platform/module.h"

#include <regex>

namespace dov::test {
namespace {

// Loads a copy of the library with these settings beside it, makes a few calls and unloads it.
void UseLibrary(const std::string& settings) {
    const std::string file = platform::LibraryFileName("qodov");
    // A further call in the same test finds the folder in place and reuses the installed copy;
    // only the settings are written anew.
    const auto folder =
        std::filesystem::exists("own") ? std::filesystem::absolute("own") : Install("own", {file});
    WriteText(folder / "qodov.ini", "[DEBUG]\r\n" + settings);
    const auto library = platform::Module::Load(folder / file);
    ASSERT_TRUE(library);
// decltype takes just the type of the declared function; the address is looked up by name in the
// loaded copy, so the calls run there.
#define CALL(function) library.Symbol<decltype(&(function))>(#function)
    sim::AttachOnly().loadSamples(1);
    QODOV_HINST machine = nullptr;
    const QODOV_OPEN_OPTS options{1, QD_MM__DOV7206, "1234567"};
    // 9 is no font, so the vector is refused below, as is command 3 in QoDov_Exe. Those results go
    // unchecked here because the log has to show them.
    const int32_t fonts[] = {QD_CF__E13B, 9};
    CALL(QoDov_Init)(nullptr);
    CALL(QoDov_Open)(&machine, QD_MI__USB, &options);
    CALL(QoDov_SetParam)(machine, QD_PAR__JPEG_QUALITY, 80);
    CALL(QoDov_SetParamVect)(machine, QD_PAR__MICR_FONT, fonts, 2);
    int32_t model = 0;
    CALL(QoDov_GetInfo)(machine, QD_INF__MACHINE_MODEL, &model);
    CALL(QoDov_Exe)(machine, 3, 0, nullptr);
    CALL(QoDov_Run)(machine, 1, nullptr, nullptr);
    EXPECT_OK(CALL(QoDov_Close)(machine));
#undef CALL
}

// The log with what varies replaced by T (a time), V (a version) and @ (a source position), and
// with its padding checked and removed.
std::string Normalised(std::string log) {
    // Order matters: the second and third rules look for the T that the first puts in, and the
    // last removes the padding and line ends they match on. A message must fill exactly 96
    // characters, so "-> QoDov_Init" needs 83 spaces after it; with any other padding the line
    // keeps its prefix and the comparison fails.
    const std::pair<const char*, const char*> rules[] = {
        {R"(\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d\.\d{3})", "T"},
        {R"(QODOV@T: (.{96}) \(line [\d ]{6} in qodov/src/[a-z_/]+\.\w+\)\r)", "$1@\r"},
        {R"(QODOV@T: (.{96})\r)", "$1\r"},
        {R"(\d+\.\d+\.\d+\.\d+)", "V"},
        {R"( *(@?)\r\n)", "$1|"},
    };
    for (const auto& [pattern, replacement] : rules)
        log = std::regex_replace(log, std::regex(pattern), replacement);
    return log;
}

TEST(Log, TracesCallsDocumentsAndEachFailureOnce) {
    UseLibrary("LEVEL=1\r\n");
    EXPECT_EQ(Normalised(ReadText("qodov.log")),
              "+++|+++ QODOV LOG STARTED ON T|+++|qodov.dll version: V@|"
              "-> QoDov_Init|dov_usb.dll version: V@|dov_img.dll version: V@|"
              "<- QoDov_Init = QD_ERR__OK||"
              "-> QoDov_Open|-- QoDov_Open: QD_MI__USB, QD_MM__DOV7206, S/N=1234567|"
              "<- QoDov_Open = QD_ERR__OK||"
              "-> QoDov_SetParam|-- QoDov_SetParam: QD_PAR__JPEG_QUALITY = 80|"
              "<- QoDov_SetParam = QD_ERR__OK||"
              "-> QoDov_SetParamVect|-- QoDov_SetParamVect: QD_PAR__MICR_FONT = QD_CF__E13B, ??\?|"
              "***EXCEPT 0x5000a (Bad value: invalid parameter value)@|"
              "<- QoDov_SetParamVect = QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE||"
              "-> QoDov_GetInfo|-- QoDov_GetInfo: QD_INF__MACHINE_MODEL = QD_MM__DOV7206|"
              "<- QoDov_GetInfo = QD_ERR__OK||"
              "-> QoDov_Exe|-- QoDov_Exe: ??? = ??\?|"
              "***EXCEPT 0x50006 (Bad value: invalid command identifier)@|"
              "<- QoDov_Exe = QD_ERR__BAD_VALUE__INVALID_COMMAND_ID||"
              "-> QoDov_Run|Doc index 0 (id: 0) created@|Doc index 0 (id: 1) started@|"
              "Doc index 0 (id: 1) freed@|Doc index 0 (id: 1) destroyed@|"
              "<- QoDov_Run = QD_ERR__OK||"
              "-> QoDov_Close|<- QoDov_Close = QD_ERR__OK||"
              "+++|+++ QODOV LOG ENDED ON T| +++|");
}

TEST(Log, KeepsTheLastLogUnlessItIsShortOrLoggingIsOff) {
    // With LEVEL=0 the file must stay as it was, even though LOGFILE names it.
    WriteText("my.trace.txt", std::string(128, 'a'));
    UseLibrary("LEVEL=0\r\nLOGFILE=my.trace.txt\r\n");
    EXPECT_EQ(ReadText("my.trace.txt"), std::string(128, 'a'));

    // 128 bytes is the longest log that is overwritten without a copy; the 129 bytes further down
    // are the shortest that is kept.
    UseLibrary("LEVEL=2\r\nLOGFILE=my.trace.txt\r\n");
    EXPECT_FALSE(std::filesystem::exists("my.trace_old.txt"));

    // "_old" goes before the last extension only, and the kept log replaces an older one of that
    // name.
    WriteText("my.trace.txt", std::string(129, 'b'));
    WriteText("my.trace_old.txt", "older");
    UseLibrary("LEVEL=2\r\nLOGFILE=my.trace.txt\r\n");
    EXPECT_EQ(ReadText("my.trace_old.txt"), std::string(129, 'b'));
    EXPECT_THAT(ReadText("my.trace.txt"), testing::StartsWith("+++\r\n+++ QODOV LOG STARTED"));
}

} // namespace
} // namespace dov::test
