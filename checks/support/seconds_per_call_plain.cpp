#include "support/goals.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace dov::test {

// Where Google Benchmark is not built, the standard clock times the calls as it would: the best of
// seven rounds, each of at least a tenth of a second.
double SecondsPerCall(const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 7;
    constexpr auto kRound = std::chrono::milliseconds(100);
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < kRounds; ++round) {
        long calls = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration elapsed{};
        do {
            work();
            ++calls;
            elapsed = Clock::now() - start;
        } while (elapsed < kRound);
        best = std::min(best, std::chrono::duration<double>(elapsed).count() / calls);
    }
    return best;
}

} // namespace dov::test
