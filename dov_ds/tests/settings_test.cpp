// dov_ds.ini: start values, the recognition engine and the log.
#include "source_fixture.h"

namespace dov::test {
namespace {

using testing::Not;
using testing::StartsWith;

using Settings = ReaderTest;

// Values are read as inches although the same section selects centimeters. Had the frame's 5 been
// taken as centimeters, it would come back as about 1.97 once inches are chosen.
TEST_F(Settings, GiveStartValuesInInchesWhateverUnitTheyChoose) {
    TwainApplication app("[CAPS]\n"
                         "ICAP_UNITS=TWUN_CENTIMETERS\n"
                         "ICAP_PIXELTYPE=TWPT_BW\n"
                         "CAP_AUTOFEED=FALSE\n"
                         "CAP_XFERCOUNT=\n"
                         "CAP_ENDORSER=4000000000\n"
                         "ICAP_JPEGQUALITY=90\n"
                         "ICAP_BRIGHTNESS=-1.25e2\n"
                         "ICAP_XRESOLUTION=130\n"
                         "CAP_PRINTERSTRING=For deposit only\n"
                         "ICAP_FRAMES={0, 0, 5, 2.5}\n"
                         "CAP_DEVICEEVENT=TWDE_PAPERJAM, TWDE_DEVICEOFFLINE\n"
                         "CCAP_FRAME_OPTICAL_CODELINE={1, 2, 3, 4}, {5 6 7 8}\n");
    Require(app.Open());
    // The width of 24 shows that ICAP_UNITS itself was obeyed. Inches are chosen next because the
    // table below expects the numbers just as the file has them.
    EXPECT_EQ(app.Current(ICAP_PHYSICALWIDTH), 24);
    app.Choose(ICAP_UNITS, TWUN_INCHES);
    // Some entries are edge cases: the empty CAP_XFERCOUNT leaves -1, 4000000000 fits only an
    // unsigned 32-bit value, -1.25e2 is read as -125, and 130, which is not an offered resolution,
    // becomes 100. The two codeline frames are separated by commas in one and by spaces in the
    // other, and give eight numbers in a row.
    const std::pair<TW_UINT16, CapValue> expected[] = {
        {ICAP_PIXELTYPE, One(TWTY_UINT16, TWPT_BW)},
        {CAP_AUTOFEED, One(TWTY_BOOL, 0)},
        {CAP_XFERCOUNT, One(TWTY_INT16, -1)},
        {CAP_ENDORSER, One(TWTY_UINT32, 4000000000)},
        {ICAP_JPEGQUALITY, One(TWTY_INT16, 90)},
        {ICAP_BRIGHTNESS, One(TWTY_FIX32, -125)},
        {ICAP_XRESOLUTION, One(TWTY_FIX32, 100)},
        {CAP_PRINTERSTRING, Text("For deposit only")},
        {ICAP_FRAMES, Frame({0, 0, 5, 2.5})},
        {CAP_DEVICEEVENT, Array(TWTY_UINT16, {TWDE_PAPERJAM, TWDE_DEVICEOFFLINE})},
        {CCAP_FRAME_OPTICAL_CODELINE, Array(TWTY_FRAME, {1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const auto& [id, value] : expected)
        EXPECT_EQ(app.Get(id, MSG_GETCURRENT), value) << id;
}

// Each line is wrong in its own way. 65596 is 65536 + 60 and would pass as a quality of 60 if it
// were cut to 16 bits; nan compares false with both ends of a range; names are needed for
// constants, and FALSE only in capitals; a frame takes four numbers, so neither three nor five
// will do.
TEST_F(Settings, AStartValueThatIsRefusedFailsTheOpening) {
    TwainApplication app("[CAPS]");
    for (const std::string line :
         {"ICAP_PIXELTYPE=0", "CAP_AUTOFEED=false", "ICAP_JPEGQUALITY=101",
          "ICAP_JPEGQUALITY=65596", "ICAP_JPEGQUALITY=high", "ICAP_THRESHOLD=nan",
          "ICAP_COMPRESSION=TWCP_LZW", "CAP_DEVICEEVENT=TWDE_PAPERJAM,BOGUS",
          "ICAP_FRAMES={0, 0, 8}", "CCAP_FRAME_OPTICAL_CODELINE=1 2 3 4 5"}) {
        // The file is written anew while the same application lives on, which works because the
        // source reads it at each opening.
        WriteText("source/dov_ds.ini", "[CAPS]\n" + line);
        // An assertion, since an opening that succeeded by mistake would leave the source open for
        // the next line.
        ASSERT_EQ(app.Open(), Failure(TWCC_OPERATIONERROR)) << line;
    }
    WriteText("source/dov_ds.ini", "");
    // An empty file opens normally, so the refusals before it have left nothing behind.
    EXPECT_EQ(app.Open(), kSuccess);
}

// What an application sees of each capability that the source lists.
std::vector<CapValue> EveryCapability(TwainApplication& app) {
    Require(app.Open());
    std::vector<CapValue> answers;
    // The order of the answers follows the source's own list, three for each capability, so two
    // results can be compared element by element.
    for (const double id : app.Get(CAP_SUPPORTEDCAPS).numbers) {
        for (const TW_UINT16 msg : {MSG_QUERYSUPPORT, MSG_GET, MSG_GETCURRENT})
            answers.push_back(app.Get(static_cast<TW_UINT16>(id), msg));
    }
    // Closing lets the caller change the settings file and call this again with the same
    // application.
    Require(app.Close());
    return answers;
}

// A reader on which every capability that can be negotiated can be set.
class SettingsOfAnA4Reader : public ReaderTest {
protected:
    SettingsOfAnA4Reader() : ReaderTest({.model = "DOV8210"}) {}
};

// The shipped file is tested in three ways: it has as many keys as there are negotiable
// capabilities, its values change nothing once they are uncommented, and the source reacts to each
// key.
TEST_F(SettingsOfAnA4Reader, TheShippedFileNamesEveryCapabilityThatMayBeSetWithItsDefault) {
    // A key is commented out as ";KEY=default", a comment with "; ".
    std::istringstream shipped(ReadText(BinFolder() / "dov_ds.ini"));
    std::string uncommented;
    std::vector<std::string> keys;
    bool inCaps = false;
    for (std::string line; std::getline(shipped, line); uncommented += line + '\n') {
        // Keys of other sections are uncommented as well, but only those under [CAPS] are
        // collected.
        if (line.starts_with('['))
            inCaps = line == "[CAPS]";
        if (line.starts_with(';') && !line.starts_with("; ") && line.find('=') != line.npos) {
            // Removing the semicolon changes what the loop's last clause appends, so the key is
            // active in the uncommented copy.
            line.erase(0, 1);
            if (inCaps)
                keys.push_back(line.substr(0, line.find('=')));
        }
    }

    TwainApplication app("[CAPS]");
    const std::vector<CapValue> defaults = EveryCapability(app);
    // In TWAIN the answer to MSG_QUERYSUPPORT is a sum of flags: 1 + 2 + 4 + 8 + 16 = 31 means
    // that get, set, get default, get current and reset are all supported. Each such answer stands
    // for one capability that can be set.
    const auto negotiable = std::ranges::count(defaults, One(TWTY_INT32, 31));
    // ICAP_BITDEPTH has a key for each pixel type.
    EXPECT_EQ(std::ssize(keys), negotiable + 2);
    WriteText("source/dov_ds.ini", uncommented);
    EXPECT_EQ(EveryCapability(app), defaults);

    // A value that no capability takes shows that the source reads the key.
    for (const std::string& key : keys) {
        WriteText("source/dov_ds.ini", "[CAPS]\n" + key + "=\xFF");
        EXPECT_EQ(app.Open(), Failure(TWCC_OPERATIONERROR)) << key;
    }
}

TEST_F(Settings, OneBanksApplicationGetsItsOwnStartValues) {
    TwainApplication app("[CAPS]\nCAP_AUTOFEED=TRUE", "Corvalle Twain Cheque");
    Require(app.Open());
    // The file asks for TRUE, yet 0 is current: the values kept for this application's name go
    // before those of the file.
    EXPECT_EQ(app.Current(CAP_AUTOFEED), 0);
    EXPECT_EQ(app.Current(ICAP_AUTOMATICDESKEW), 1);
}

TEST_F(Settings, AnUnknownEngineLeavesTheSourceWithoutAReader) {
    TwainApplication app("[OCR]\nENGINE=4\n[DEBUG]\nLEVEL=1");
    // The opening itself succeeds, and only the log tells why the device is offline.
    Require(app.Open());
    EXPECT_EQ(app.Current(CAP_DEVICEONLINE), 0);
    EXPECT_THAT(ReadText("dov_ds.log"), HasSubstr("EXGEN_LIBLOAD"));
}

// The log with a # for each time of day and each line number.
std::string LogWithoutNumbers() {
    std::string log;
    std::istringstream lines(ReadText("dov_ds.log"));
    for (std::string line; std::getline(lines, line); log += line + '\n') {
        // The time fills the first 12 characters of such a line; size() counts the literal's
        // closing zero, so 1 is taken off.
        if (line.find(" ORIG: ") != std::string::npos)
            line.replace(0, std::size("00:00:00.000") - 1, "#");
        // The number starts 7 characters on, after "@ line ", and sits in a field 6 wide. The
        // whole field goes, so that its padding does not depend on the number's digits.
        if (const auto at = line.find("@ line "); at != std::string::npos)
            line.replace(at + 7, 6, "#");
    }
    return log;
}

TEST_F(Settings, TheLogShowsEachTripletWithItsValuesAndFailures) {
    // With no reader attached, opening logs the device error that is looked for below.
    sim::DetachAll();
    TwainApplication app("[DEBUG]\nLEVEL=1");
    Require(app.Open());
    app.Get(ICAP_XRESOLUTION);
    app.Set(0x9001, One(TWTY_UINT16, 1));
    app.Set(CAP_DEVICEEVENT, Array(TWTY_UINT16, {7, 13}));
    app.Get(CCAP_FRAME_OPTICAL_CODELINE, MSG_GETDEFAULT);
    app.Get(CAP_XFERCOUNT);
    TW_EVENT event{};
    // This event comes before the source is enabled and so is out of sequence, but neither it nor
    // its SEQERROR may appear in the log.
    app.sourceEntry()(nullptr, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);

    const std::string log = LogWithoutNumbers();
    EXPECT_THAT(log, StartsWith("\r\n--- LOG STARTED ON 2"));
    EXPECT_THAT(log, HasSubstr("*** EXCEPT: EXGEN_DEVERR(0xcb)               @ line # in "
                               ".\\ScanMachineDov.cpp ***\r\n"));
    // The entry is matched as one string, so its padding, line ends and order of lines are all
    // fixed here.
    EXPECT_THAT(log,
                HasSubstr("#  ORIG: Tests            DG: DG_CONTROL DAT: DAT_CAPABILITY       MSG: "
                          "MSG_GET         \r\n"
                          "VALS (FIX32): 100.000000, 200.000000, 300.000000, CURR: 300.000000\r\n"
                          "CAP: ICAP_XRESOLUTION CONT: TWON_ENUMERATION\r\n"
                          "TWRC: TWRC_SUCCESS     STAT: OPEN_4          \r\n\r\n"));
    EXPECT_THAT(
        log,
        HasSubstr(
            "*** EXCEPT: EXDEVCAP_CAPUNSUPPORTED          @ line # in .\\DevCaps.cpp ***\r\n"
            "*** TWCC  : TWCC_CAPUNSUPPORTED              @ line # in .\\DataSource.cpp ***\r\n"
            "CAP: 0x9001           CONT: TWON_ONEVALUE   \r\n"
            "TWRC: TWRC_FAILURE "));
    EXPECT_THAT(log, HasSubstr("VALS (UINT16/BOOL): 7, 13,\r\n"));
    EXPECT_THAT(log, HasSubstr("VALS (FRAME): (0.000000, 0.000000)->(0.000000, 0.000000),\r\n"));
    EXPECT_THAT(log, HasSubstr("VAL (INT16): -1\r\n"));
    EXPECT_THAT(log, Not(testing::AnyOf(HasSubstr("PROCESSEVENT"), HasSubstr("SEQERROR"))));
}

TEST_F(Settings, AnEventWithoutItsRecordLeavesOnlyItsConditionInTheLog) {
    TwainApplication app("[DEBUG]\nLEVEL=1");
    Require(app.Open());
    reader.loadSamples(1);
    // Events are served only once the source is enabled. Before that the answer would be a
    // sequence error instead of TWCC_BADVALUE.
    Require(app.Enable());
    // The log's length before the call marks where the lines that the call adds begin.
    const size_t before = ReadText("dov_ds.log").size();
    EXPECT_EQ(app.sourceEntry()(nullptr, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, nullptr),
              TWRC_FAILURE);
    const std::string added = ReadText("dov_ds.log").substr(before);
    EXPECT_THAT(added, StartsWith("*** TWCC  : TWCC_BADVALUE "));
    EXPECT_THAT(added, HasSubstr(" in .\\DataSource.cpp ***\r\n"));
    EXPECT_THAT(added, Not(HasSubstr("PROCESSEVENT")));
    EXPECT_EQ(app.Status(), TWCC_BADVALUE);
    app.Pending(MSG_RESET);
}

TEST_F(Settings, TheLogIsContinuedMovedAsideOrOverwritten) {
    const auto load = [](const std::string& keys) {
        // The temporary application is gone at the end of the statement, so each use is one
        // complete load, without an opening.
        TwainApplication("[DEBUG]\nLOGFILE=twain.log\n" + keys).Status();
    };
    load("LEVEL=0");
    EXPECT_THAT(FileNamesIn("."), ElementsAre("source"));

    constexpr size_t kLimit = 10485760;
    // A log of exactly the limit, 10 * 1024 * 1024 bytes, is still continued. Only the next load
    // finds it above the limit and moves it aside, in place of the "older" file.
    WriteText("twain.log", std::string(kLimit, '-'));
    WriteText("twain_old.log", "older");
    load("LEVEL=1");
    const auto continued = std::filesystem::file_size("twain.log");
    EXPECT_GT(continued, kLimit);

    load("LEVEL=1");
    EXPECT_EQ(std::filesystem::file_size("twain_old.log"), continued);
    const auto oneLoad = std::filesystem::file_size("twain.log");
    // The new log holds one load's text, as long as what the first load added beyond the limit.
    // With OVERWRITE the size stays at that instead of doubling.
    EXPECT_EQ(oneLoad, continued - kLimit);

    load("LEVEL=1\nOVERWRITE=1");
    EXPECT_EQ(std::filesystem::file_size("twain.log"), oneLoad);
}

} // namespace
} // namespace dov::test
