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
template <class Probe>
DOV_STATUS PollUntil(const Polling& polling, Probe probe) {
    const Clock::time_point deadline = Clock::now() + polling.limit;
    for (bool late = false;; late = Clock::now() >= deadline) {
        if (const PollResult result = probe())
            return *result;
        if (late)
            return polling.onTimeout;
        Pause(polling.every);
    }
}

} // namespace dov::usb
