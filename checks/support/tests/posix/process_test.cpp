// The thread count that the fault cases and benchmarks compare before and after a call.
#include "support/process.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace dov::test {
namespace {

using namespace std::chrono_literals;

// The waiting thread names itself as a thread of the host program may: the kernel lists the name as
// it stands, a line break and what looks like the end of the name and a state included.
TEST(Threads, CountsAThreadThatWaits) {
    std::thread([] {}).join(); // a sanitizer starts a thread of its own with the first one
    const int before = process::Threads();
    ASSERT_GT(before, 0);
    std::mutex mutex;
    std::condition_variable woken;
    bool named = false;
    bool go = false;
    std::thread waiting([&] {
        pthread_setname_np(pthread_self(), "x) Z 1\n) Z");
        std::unique_lock lock(mutex);
        named = true;
        woken.notify_one();
        woken.wait(lock, [&] { return go; });
    });
    {
        std::unique_lock lock(mutex);
        woken.wait(lock, [&] { return named; });
    }
    EXPECT_EQ(process::Threads(), before + 1);
    {
        const std::lock_guard lock(mutex);
        go = true;
    }
    woken.notify_one();
    waiting.join();
}

// A thread that has ended can stay listed by the kernel: a joined one for a moment, and a main
// thread that has ended before the others for as long as they run. Neither is counted.
TEST(Threads, LeavesOutAThreadThatHasEnded) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A sanitizer may keep a thread of its own, so the count is taken against the one made
        // while the main thread still ran.
        static std::atomic<int> before = 0;
        std::thread([] {
            before = process::Threads();
            const std::string main = "/proc/self/task/" + std::to_string(getpid()) + "/stat";
            const auto until = std::chrono::steady_clock::now() + 10s;
            for (std::string stat; std::chrono::steady_clock::now() < until;
                 std::this_thread::sleep_for(1ms)) {
                std::getline(std::ifstream(main), stat);
                if (stat.find(") Z ") != std::string::npos)
                    _exit(process::Threads() == before - 1 ? 0 : 1);
            }
            _exit(2);
        }).detach();
        while (before == 0)
            std::this_thread::sleep_for(1ms);
        // Ends this thread alone, with no unwinding through the test.
        syscall(SYS_exit, 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the ended main thread was counted; 2: it never ended";
}

} // namespace
} // namespace dov::test
