#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace dov::ds {

// Threads that start one another and end by themselves. Each one that ends joins the one that
// ended before it, so a long batch leaves no pile of dead threads, and joining the last joins all.
class Workers {
public:
    // `work` must not throw.
    void Start(std::function<void()> work);

    // True once every thread has ended and been joined; false when `limit` passes first.
    bool Join(std::chrono::milliseconds limit);

private:
    using Threads = std::list<std::thread>;

    void Retire(Threads::iterator self);

    std::mutex mutex_;
    std::condition_variable idle_;
    Threads running_;
    std::thread lastEnded_;
};

} // namespace dov::ds
