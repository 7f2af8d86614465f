// An older reader that leaves its optical codeline to the host: the host reads each strip on a
// thread of its own and sends the text back.
#include "older_host_fixture.h"

namespace dov::test {
namespace {

TEST_F(OlderHostReading, EachDocumentOfABatchGetsItsOwnStripRead) {
    OpenHostReader(5);
    EXPECT_EQ(Scan(), DOV_ERR_NO_DOCUMENT);
    EXPECT_EQ(handled, 5U);
    const std::vector<sim::Exchange> sent = reader.exchanges(kSendData, kStrip);
    ASSERT_EQ(sent.size(), 5U);
    for (int cheque = 1; cheque <= 5; ++cheque) {
        EXPECT_EQ(ReadText(RunFile(cheque, ".txt")), 'o' + sim::SampleCodeline(cheque));
        EXPECT_NE(sent[cheque - 1].ext, 0);
    }
    for (const sim::Exchange& read : reader.exchanges(kReadRegister, kStrip))
        EXPECT_EQ(read.ext, 0);
}

// Each scan line of an older colour strip has one colour: the strip is as long as a grey one.
TEST_F(OlderHostReading, AColourStripIsReadAsGrey) {
    OpenHostReader(1);
    SetImages({.mode = 2});
    EXPECT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
    EXPECT_THAT(TextsSent(), testing::ElementsAre(sim::SampleCodeline(1)));
}

TEST_F(OlderHostReading, AZoneBeyondTheStripIsIgnored) {
    OpenHostReader(1, kE13b, 100, 255);
    EXPECT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
    EXPECT_THAT(TextsSent(), testing::ElementsAre(sim::SampleCodeline(1)));
}

TEST_F(OlderHostReading, AZoneReadsItsOwnScanLinesAlone) {
    OpenHostReader(1, kE13b, 0, 1); // 7 scan lines: no character fits
    EXPECT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
    const std::vector<std::string> sent = TextsSent();
    ASSERT_LE(sent.size(), 1U);
    for (const std::string& text : sent)
        EXPECT_THAT(text, testing::Not(testing::HasSubstr(sim::SampleCodeline(1))));
}

TEST_F(OlderHostReading, AFontCodeWithoutPassesSendsNothing) {
    OpenHostReader(1, 0x3E);
    EXPECT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
    EXPECT_THAT(TextsSent(), testing::ElementsAre());
    EXPECT_EQ(ReadText(RunFile(1, ".txt")), "-");
}

TEST_F(OlderHostReading, TaggedPassesEachSendASegment) {
    OpenHostReader(1, 138);
    EXPECT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
    const std::vector<std::string> sent = TextsSent();
    ASSERT_EQ(sent.size(), 1U);
    // Two segments, each tagged with its pass and ended by the separator.
    const std::string& text = sent[0];
    const size_t first = text.find('\x17');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.front(), 'b');
    EXPECT_EQ(text.substr(first + 1, 1), "f");
    EXPECT_EQ(text.find('\x17', first + 1), text.size() - 1);
}

// The reader's word is not trusted with the host's memory.
TEST_F(OlderHostReading, SurvivesAStripLargerThanItsBufferOrItsGainTable) {
    const std::function<void(Bytes&)> changes[] = {
        [](Bytes& state) { state[3] = state[4] = 0xFF; }, // 65535 scan lines
        [](Bytes& state) { state[9] = 0x36; },            // sample 864 is the first
        [](Bytes& state) { state[5] = 0x7F; },            // 32512 samples a scan line
    };
    for (const auto& change : changes) {
        OpenHostReader(1);
        ChangeStripState(change);
        EXPECT_EQ(Scan(1), DOV_ERR_AUTO_DONE);
        EXPECT_EQ(FileNamesIn("out").size(), 2U);
        EXPECT_LE(TextsSent().size(), 1U);
    }
}

} // namespace
} // namespace dov::test
