/*
 * Counts the sheets in each pocket, marks a pocket full when its count reaches the capacity, and
 * keeps a record of every drop that outlasts emptying.
 */
#pragma once

#include "dov_sim.h"
#include "machine/record.h"

#include <set>

namespace dov::sim {

// Pockets are numbered from 1.
class Pockets {
public:
    explicit Pockets(int capacity) : capacity_(capacity) {}

    void Drop(Pocketed document) {
        // Tests for equality, so a capacity of 0 does not fill a pocket at its first sheet.
        if (++sheets_[document.pocket] == capacity_)
            Fill(document.pocket);
        record_.Add(std::move(document));
    }
    // Marks the pocket full whatever its count.
    void Fill(int pocket) { full_.insert(pocket); }
    void Empty(int pocket) {
        full_.erase(pocket);
        sheets_.erase(pocket);
    }

    void EmptyAll(int capacity) {
        capacity_ = capacity;
        full_.clear();
        sheets_.clear();
    }

    const std::set<int>& full() const { return full_; }
    std::vector<Pocketed> record() const { return record_.entries(); }

private:
    int capacity_;
    std::map<int, int> sheets_;
    std::set<int> full_;
    Record<Pocketed> record_;
};

} // namespace dov::sim
