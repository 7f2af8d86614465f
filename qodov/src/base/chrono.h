#pragma once

#include <chrono>
#include <cstdint>

namespace dov::qo {

// A stopwatch that starts when it is made.
class CChrono {
public:
    [[nodiscard]] uint32_t ElapsedMs() const {
        return static_cast<uint32_t>((Clock::now() - start_) / std::chrono::milliseconds(1));
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

} // namespace dov::qo
