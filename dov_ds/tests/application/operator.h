#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dov::test {

// Answers this process's retry boxes while it lives. On Linux there are none: the platform layer
// itself answers Cancel.
class Operator {
public:
    enum class Presses { Cancel, Retry, Nothing };

    explicit Operator(Presses button = Presses::Cancel);

    // "caption: text" of each box so far.
    [[nodiscard]] std::vector<std::string> Seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> seen_;
    std::jthread watcher_;
};

} // namespace dov::test
