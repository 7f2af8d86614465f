// A benchmark is a program that measures, holds each figure against its goal, and ends with
// `return goals.exitCode();`.
#pragma once

#include <functional>
#include <string>

namespace dov::test {

// Prints each figure beside its goal.
class Goals {
public:
    void AtLeast(const std::string& what, double figure, double goal);
    void AtMost(const std::string& what, double figure, double goal);
    // A figure that is printed for its interest and held to nothing.
    void Show(const std::string& what, double figure);

    [[nodiscard]] int exitCode() const { return missed_ ? 1 : 0; }

private:
    void Report(const std::string& what, double figure, const char* relation, double goal,
                bool met);

    bool missed_ = false;
};

// The seconds that one call takes: the best of several rounds, each timed by Google Benchmark.
double SecondsPerCall(const std::function<void()>& work);

} // namespace dov::test
