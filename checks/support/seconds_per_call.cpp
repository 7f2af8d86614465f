/*
 * Times work by registering it as a benchmark, running it and keeping the smallest time per call
 * in a reporter that prints nothing.
 */
#include "support/goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

namespace dov::test {
namespace {

struct BestRound final : benchmark::BenchmarkReporter {
    double seconds = std::numeric_limits<double>::infinity();

    bool ReportContext(const Context& /*context*/) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Repetitions also report aggregates such as the standard deviation, which could be
            // smaller than any real time and win the minimum.
            if (run.run_type == Run::RT_Iteration)
                seconds = std::min(seconds, run.GetAdjustedRealTime());
        }
    }
};

} // namespace

double SecondsPerCall(const std::function<void()>& work) {
    const auto round = [&](benchmark::State& state) {
        while (state.KeepRunning())
            work();
    };
    benchmark::RegisterBenchmark("work", round)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->MinTime(0.1)
        ->Repetitions(7);
    BestRound best;
    benchmark::RunSpecifiedBenchmarks(&best);
    // Otherwise the next call would run this entry again, through a reference that has since
    // expired.
    benchmark::ClearRegisteredBenchmarks();
    return best.seconds;
}

} // namespace dov::test
