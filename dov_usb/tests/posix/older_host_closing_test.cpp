// Closing an older reader whose host still waits for a strip to read. Only Linux lists the threads
// of the process, as the check needs them.
#include "older_host_fixture.h"
#include "support/process.h"

#include <chrono>
#include <thread>

namespace dov::test {
namespace {

TEST_F(OlderHostReading, ClosingTheReaderEndsTheJob) {
    std::thread([] {}).join(); // a sanitizer starts a thread of its own with the first one
    const int before = process::Threads();
    ASSERT_GT(before, 0);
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
    EXPECT_LE(process::Threads(), before + 1);
    run.join();
    EXPECT_EQ(process::Threads(), before);
}

} // namespace
} // namespace dov::test
