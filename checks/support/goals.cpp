#include "support/goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace dov::test {
namespace {

struct BestRound final : benchmark::BenchmarkReporter {
    double seconds = std::numeric_limits<double>::infinity();

    bool ReportContext(const Context& /*context*/) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                seconds = std::min(seconds, run.GetAdjustedRealTime());
        }
    }
};

} // namespace

void Goals::AtLeast(const std::string& what, double figure, double goal) {
    Report(what, figure, "at least", goal, figure >= goal);
}

void Goals::AtMost(const std::string& what, double figure, double goal) {
    Report(what, figure, "at most", goal, figure <= goal);
}

void Goals::Show(const std::string& what, double figure) {
    std::printf("%-72s %9.3f  (no goal)\n", what.c_str(), figure);
    std::fflush(stdout);
}

void Goals::Report(const std::string& what, double figure, const char* relation, double goal,
                   bool met) {
    std::printf("%-72s %9.3f  (goal: %s %g)%s\n", what.c_str(), figure, relation, goal,
                met ? "" : "  MISSED");
    std::fflush(stdout);
    missed_ = missed_ || !met;
}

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
    benchmark::ClearRegisteredBenchmarks();
    return best.seconds;
}

} // namespace dov::test
