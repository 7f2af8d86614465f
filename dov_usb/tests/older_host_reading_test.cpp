// An older reader that leaves its optical codeline to the host: the host reads each strip on a
// thread of its own and sends the text back.
#include "scanning_fixture.h"
#include "wire.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace dov::test {
namespace {

constexpr uint8_t kE13b = 4;

size_t ThreadsOfThisProcess() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

class OlderHostReading : public ScanningTest {
protected:
    // A DOV7200 that reads no codeline itself, asked for the optical one alone.
    void OpenHostReader(int cheques, uint8_t fontCode = kE13b, uint8_t zoneStart = 0,
                        uint8_t zoneLength = 0) {
        OpenWith(cheques, {.model = "DOV7200", .hardware = {{20, 3}}});
        Bytes decode = reader.registerBytes(kDecodeRegister);
        decode[0] = 1;
        decode[4] = 0;
        decode[8] = fontCode;
        decode[9] = zoneStart;
        decode[10] = zoneLength;
        reader.setRegisterBytes(kDecodeRegister, decode);
    }

    DOV_RESULT Scan(uint32_t count = 0) {
        return DOV_AutoDocHandle(kHandle, count, DOV_SEL_FRONT, DOV_FMT_RAW, "c", 1, &handled);
    }

    std::vector<std::string> TextsSent() const {
        std::vector<std::string> texts;
        for (const sim::Exchange& exchange : reader.exchanges(kSendData, kStrip))
            texts.emplace_back(exchange.payload.begin(), exchange.payload.end());
        return texts;
    }

    void ChangeStripState(const std::function<void(Bytes&)>& change) const {
        reader.setTap([=](const sim::Exchange& exchange, Bytes& reply) {
            if (exchange.cmd == kReadRegister && exchange.arg == kStrip && reply.size() == 16 &&
                reply[2] == 2)
                change(reply);
        });
    }

    uint32_t handled = 0;
};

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

TEST_F(OlderHostReading, ClosingTheReaderEndsTheJob) {
    std::thread([] {}).join(); // a sanitizer starts a thread of its own with the first one
    const size_t before = ThreadsOfThisProcess();
    OpenHostReader(1);
    // The strip never comes, so the job waits for it for 2.5 s.
    ChangeStripState([](Bytes& state) { state[2] = 1; });
    std::thread run([this] { static_cast<void>(Scan(1)); });
    const auto start = std::chrono::steady_clock::now();
    while (reader.exchanges(kReadRegister, kStrip).empty() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(reader.exchanges(kReadRegister, kStrip).empty());

    EXPECT_EQ(DOV_Close_Device(kHandle), 0);
    // Only the run's own thread may still be on its way out.
    EXPECT_LE(ThreadsOfThisProcess(), before + 1);
    run.join();
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

} // namespace
} // namespace dov::test
