// One feed, from its command until the host frees its id.
#pragma once

#include "machine/settings.h"

#include <chrono>

namespace dov::sim {

using Clock = std::chrono::steady_clock;

enum class Stage {
    Waiting,  // for its turn to be picked
    Entering, // on its way past the magnetic head
    Held,     // read; waits for the host's release
    Leaving,  // on its way past printer and scanner
    Pocketed,
    NoPaper, // nothing was picked
    Stalled, // stuck without an error
    Faulted,
};

enum ErrorId : uint8_t { kEndorsementTooLong = 1, kEndorsementTooLate = 2, kPocketTooLate = 3 };

struct Document {
    uint8_t id = 0;
    Job job;
    Sheet sheet;
    Stage stage = Stage::Waiting;
    Clock::time_point due; // when the stage ends
    Clock::time_point readAt;

    bool released = false;
    bool doubleFeed = false;
    bool scanned = false;
    bool imagesFreed = false;
    bool codelineHeld = false; // by the test, which keeps its state at "being read"
    uint8_t errorId = 0;
    std::optional<std::string> endorsement; // its own, in place of the standing text
    std::string printed;

    std::optional<Clock::time_point> stripAskedAt;
    std::optional<std::string> hostReading;

    // The image page that is being read in pieces.
    struct Transfer {
        Bytes data;
        size_t position = 0;
    };
    std::map<uint8_t, Transfer> transfers;
    bool prepared = false;

    bool read() const {
        return stage == Stage::Held || stage == Stage::Leaving || stage == Stage::Pocketed;
    }
    bool lost() const { return stage == Stage::NoPaper || stage == Stage::Faulted; }
    bool inPath() const { return stage != Stage::Pocketed && !lost(); }
    bool hasImages() const { return job.imageMode != ImageMode::None && !imagesFreed; }
};

} // namespace dov::sim
