/*
 * Runs work on threads that retire themselves: Start lists a thread in running_, and Retire moves
 * it to lastEnded_ and wakes Join, which waits for the list to empty.
 */
#include "scanner/workers.h"

#include <system_error>
#include <utility>

#include "base/exceptions.h"

namespace dov::ds {

void Workers::Start(std::function<void()> work) {
    // Retire needs this lock too, so work that ends at once still finds its thread spliced into
    // running_. Splicing keeps self valid.
    const std::lock_guard lock(mutex_);
    Threads started(1);
    const auto self = started.begin();
    try {
        *self = std::thread([this, self, work = std::move(work)] {
            work();
            Retire(self);
        });
    } catch (const std::system_error&) {
        throw CExceptionGeneric(EXGEN_SWBUG, Module::ScanMachineDov);
    }
    running_.splice(running_.end(), started);
}

void Workers::Retire(Threads::iterator self) {
    std::unique_lock lock(mutex_);
    std::thread previous = std::exchange(lastEnded_, std::move(*self));
    running_.erase(self);
    idle_.notify_all();
    lock.unlock();
    if (previous.joinable())
        previous.join();
}

bool Workers::Join(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!idle_.wait_for(lock, limit, [&] { return running_.empty(); }))
        return false;
    std::thread last = std::move(lastEnded_);
    lock.unlock();
    if (last.joinable())
        last.join();
    return true;
}

} // namespace dov::ds
