#include "exports/frame.h"

#include "base/text.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr int kMostDashes = 80;
constexpr int kLongestArgumentLine = 1023;

// Calls in progress in the whole process, on all threads.
constinit std::atomic<int> callsInProgress = 0;

std::string Dashes(int depth) {
    return std::string(static_cast<size_t>(std::min(depth, kMostDashes)), '-');
}

// A trace line that cannot be written must not fail the call.
template <class Write>
void IfTracing(Write write) noexcept {
    try {
        if (Log_TracesCalls())
            write();
    } catch (const std::exception&) {
    }
}

} // namespace

CallTrace::CallTrace(const char* name) noexcept : name_(name), depth_(++callsInProgress) {
    IfTracing([this] {
        start_ = Log_Milliseconds();
        Log_Write("@%10d ms enter: %s<%-32s> (%s)\n", start_, Dashes(depth_).c_str(), name_,
                  Log_DateText().c_str());
    });
}

CallTrace::~CallTrace() {
    --callsInProgress;
}

DOV_RESULT CallTrace::finish(PublicCode result) const noexcept {
    IfTracing([&] {
        const int32_t end = Log_Milliseconds();
        const auto elapsed = static_cast<int32_t>(int64_t{end} - start_);
        Log_Write("@%10d ms exit : %s<%-32s> [elapsed %6d ms; returned %d %s]\n\n", end,
                  Dashes(depth_).c_str(), name_, elapsed, result.value(),
                  Failed(result) ? "(!!!)" : "");
    });
    return result.value();
}

void TraceArguments(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    IfTracing([&] {
        std::string line = FormatList(format, arguments);
        if (line.size() > kLongestArgumentLine)
            line.replace(kLongestArgumentLine - 1, std::string::npos, "\n");
        Log_Write("%s", line.c_str());
    });
    va_end(arguments);
}

} // namespace dov::usb
