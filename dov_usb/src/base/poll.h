#pragma once

#include "base/status.h"

#include <chrono>
#include <optional>
#include <thread>

namespace dov::usb {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

inline void Pause(Milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

struct Polling {
    Milliseconds every;
    Milliseconds limit;
    DOV_STATUS onTimeout;
};

// A probe's answer: the status that ends the wait, or kKeepWaiting.
using PollResult = std::optional<DOV_STATUS>;
inline constexpr PollResult kKeepWaiting = std::nullopt;

inline PollResult DoneIf(bool condition) {
    return condition ? PollResult(DOV_ST_OK) : kKeepWaiting;
}

// Probes at once, then after each pause. The wait times out only on a probe that began after the
// limit, so a thread that the system held up does not blame the reader.
template <class Result, class Probe>
Result PollFor(Milliseconds every, Milliseconds limit, Result onTimeout, Probe probe) {
    const Clock::time_point deadline = Clock::now() + limit;
    for (bool late = false;; late = Clock::now() >= deadline) {
        if (const std::optional<Result> result = probe())
            return *result;
        if (late)
            return onTimeout;
        Pause(every);
    }
}

template <class Probe>
DOV_STATUS PollUntil(const Polling& polling, Probe probe) {
    return PollFor(polling.every, polling.limit, polling.onTimeout, probe);
}

// The same for the older generation's workers, which deal in public codes.
struct CodePolling {
    Milliseconds every;
    Milliseconds limit;
    PublicCode onTimeout;
};
using CodePollResult = std::optional<PublicCode>;

template <class Probe>
PublicCode PollForCode(const CodePolling& polling, Probe probe) {
    return PollFor(polling.every, polling.limit, polling.onTimeout, probe);
}

} // namespace dov::usb
