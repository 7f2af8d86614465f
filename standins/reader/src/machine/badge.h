#pragma once

#include "machine/command.h"

namespace dov::sim {

// The magnetic badge reader keeps the last card until the host has fetched it.
class BadgeReader {
public:
    explicit BadgeReader(Routes& routes) {
        routes.OnRequest(Cmd::ReadData, kTracksPage, [this](const Command&) {
            Bytes tracks = ToBytes(tracks_);
            Clear();
            return tracks;
        });
    }

    // The generations flag an unreadable card with different bits.
    void Swipe(const std::array<std::string, 3>& tracks, bool readable, bool older) {
        Clear();
        for (size_t track = 0; track < tracks.size(); ++track) {
            if (tracks[track].empty())
                continue;
            tracks_ += (tracks_.empty() ? "T" : "\tT") + std::to_string(track + 1) + tracks[track];
            state_ |= static_cast<uint8_t>(1 << track);
        }
        if (!readable)
            state_ |= older ? kUnreadableOnOlder : kUnreadable;
    }

    void Clear() {
        tracks_.clear();
        state_ = 0;
    }

    uint8_t state() const { return state_; }

private:
    static constexpr uint8_t kTracksPage = 0x40;
    static constexpr uint8_t kUnreadable = 8;
    static constexpr uint8_t kUnreadableOnOlder = 0x20;

    std::string tracks_;
    uint8_t state_ = 0;
};

} // namespace dov::sim
