// Locks and process-wide state, where the standard library falls short.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>

namespace dov::platform {

// A semaphore of count 1: a lock with a bounded wait, which any thread may release.
class Semaphore {
public:
    [[nodiscard]] bool acquire(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (!released_.wait_for(lock, limit, [this] { return !taken_; }))
            return false;
        taken_ = true;
        return true;
    }

    void release() {
        const std::lock_guard lock(mutex_);
        taken_ = false;
        released_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool taken_ = false;
};

// Holds a semaphore for its own lifetime; false when the wait ran out.
class SemaphoreHold {
public:
    SemaphoreHold(Semaphore& semaphore, std::chrono::milliseconds limit)
        : held_(semaphore.acquire(limit) ? &semaphore : nullptr) {}
    SemaphoreHold(SemaphoreHold&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    SemaphoreHold& operator=(SemaphoreHold&&) = delete;
    ~SemaphoreHold() { release(); }

    explicit operator bool() const { return held_ != nullptr; }

    void release() {
        if (held_)
            std::exchange(held_, nullptr)->release();
    }

private:
    Semaphore* held_;
};

// A value that threads share, and that can only be reached under its lock.
template <class T>
class Guarded {
public:
    T get() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    T exchange(T value) {
        const std::lock_guard lock(mutex_);
        return std::exchange(value_, std::move(value));
    }

    void set(T value) { exchange(std::move(value)); }

    template <class Change>
    auto update(Change change) {
        const std::lock_guard lock(mutex_);
        return change(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

// Process-wide state, as a function's static. It is never destroyed, so that it is still there
// for process detach, and for a client that calls from a static destructor of its own. Detach
// releases what it holds.
template <class T>
class Immortal {
public:
    Immortal() { new (storage_) T(); }

    T& operator*() { return *std::launder(reinterpret_cast<T*>(storage_)); }
    T* operator->() { return &**this; }

private:
    alignas(T) std::byte storage_[sizeof(T)];
};

} // namespace dov::platform
