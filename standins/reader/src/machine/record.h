#pragma once

#include <deque>
#include <utility>
#include <vector>

namespace dov::sim {

// The latest entries of a log: a reader that runs all day must not grow.
template <class Entry>
class Record {
public:
    void Add(Entry entry) {
        if (entries_.size() == kLimit)
            entries_.pop_front();
        entries_.push_back(std::move(entry));
    }
    void Clear() { entries_.clear(); }
    std::vector<Entry> entries() const { return {entries_.begin(), entries_.end()}; }

private:
    static constexpr size_t kLimit = 4096;
    std::deque<Entry> entries_;
};

} // namespace dov::sim
