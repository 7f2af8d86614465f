#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace dov::sim {

// Shared by all readers. Each breach also goes to standard error, for programs that never ask.
class BreachLog {
public:
    void Add(const std::string& what) {
        const std::lock_guard lock(mutex_);
        if (lines_.size() > kLimit)
            return;
        std::fprintf(stderr, "dov_simdrv: protocol breach: %s\n", what.c_str());
        lines_ += what + '\n';
    }

    std::string lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

    std::string Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    static constexpr size_t kLimit = 8192;
    mutable std::mutex mutex_;
    std::string lines_;
};

} // namespace dov::sim
