/*
 * Prints a line for each figure and remembers whether a goal was missed, which exitCode() turns
 * into the program's result.
 */
#include "support/goals.h"

#include <cstdio>

namespace dov::test {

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
    // Once set it stays set, so a later figure that meets its goal cannot hide an earlier miss.
    missed_ = missed_ || !met;
}

} // namespace dov::test
