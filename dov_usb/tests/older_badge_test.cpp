// The badge reader of the older generation.
#include "wire.h"

#include <cstring>

namespace dov::test {
namespace {

using Tracks = std::array<std::string, 3>;

// Receive() leaves its record in badge and Received() reads it back, so a test calls them in that
// order.
class OlderBadge : public ReaderTest {
protected:
    void SetUp() override { Open({.model = "DOV7200"}); }

    // Sets the register in the simulated reader directly, not through the library, with the
    // setting in byte 7 of 0x80.
    void SwitchReadingTo(uint8_t setting) const {
        reader.setRegisterBytes(0x80, {1, 1, 0, 6, 0, 0, 0, setting});
    }

    // The record is filled with 'x' first, so a track that the library leaves unwritten cannot
    // pass for an empty one, even after a failure.
    DOV_RESULT Receive() {
        std::memset(&badge, 'x', sizeof badge);
        return DOV_ReceiveBadgeData(kHandle, &badge);
    }

    Tracks Received() const {
        Tracks tracks;
        for (size_t i = 0; i < tracks.size(); ++i) {
            tracks[i] = badge.track[i].text;
            EXPECT_EQ(badge.track[i].length, tracks[i].size());
        }
        return tracks;
    }

    DOV_BADGE_DATA badge{};
};

TEST_F(OlderBadge, SaysWhyThereIsNone) {
    EXPECT_EQ(DOV_ReceiveBadgeData(kHandle, nullptr), 101);
    EXPECT_EQ(Receive(), -3);
    EXPECT_EQ(Received(), Tracks{});
    SwitchReadingTo(15);
    EXPECT_EQ(Receive(), -2);
    SwitchReadingTo(3); // taken as it stands
    EXPECT_EQ(Receive(), -3);
    // With false as second argument the swipe changes nothing for the host: the result stays -3.
    reader.swipeBadge({"1", "2", "3"}, false);
    EXPECT_EQ(Receive(), -3);

    Open({.model = "DOV7200", .hardware = {{41, 0}}});
    reader.swipeBadge({"1", "2", "3"});
    EXPECT_EQ(Receive(), -1);
}

TEST_F(OlderBadge, EachTrackIsTakenFromTheFieldThatNamesIt) {
    const std::string longest(600, '7');
    // The longest track loses 91 of its 600 characters: the field's 511 include the two of its
    // "T1" tag, which leaves 509.
    const std::pair<Tracks, Tracks> swiped[] = {
        {{"abc", "def", ""}, {"abc", "def", ""}},
        {{"", "def", ""}, {"", "def", ""}},
        {{"abc", "", "ghi"}, {"abc", "", "ghi"}},
        {{"1", "22", "333"}, {"1", "22", "333"}},
        {{longest, "", ""}, {std::string(509, '7'), "", ""}}, // a field keeps 511 characters
    };
    for (const auto& [tracks, expected] : swiped) {
        SCOPED_TRACE(tracks[0] + "|" + tracks[1] + "|" + tracks[2]);
        reader.swipeBadge(tracks);
        EXPECT_EQ(Receive(), 0);
        EXPECT_EQ(Received(), expected);
    }
}

TEST_F(OlderBadge, APageOfAnotherFormGivesWhatCanBeTakenFromIt) {
    // A page with some text in it succeeds even if no track is found, while one that is empty or
    // holds tabs alone gives -3.
    const std::tuple<std::string, DOV_RESULT, Tracks> pages[] = {
        {"card", 0, {}},
        {"\t\tT3ghi", 0, {"", "", "ghi"}}, // leading tabs are no fields
        {"T1abc\t\t\tT2def", 0, {"abc", "def", ""}},
        {"T2def\tT1abc", 0, {"", "def", ""}}, // the tracks come in order, or not at all
        {"T4abc", 0, {}},
        {"\t\t\t", -3, {}},
        {"", -3, {}},
    };
    for (const auto& [page, result, expected] : pages) {
        SCOPED_TRACE(page);
        reader.swipeBadge({"ignored", "", ""});
        // The answer replaces the page of the swiped badge. The swipe is still made, since without
        // one Receive() gives -3.
        Answer(reader, 0x94, 0x40, BytesOf(page));
        EXPECT_EQ(Receive(), result);
        EXPECT_EQ(Received(), expected);
    }
}

TEST_F(OlderBadge, AFailedOrSpoiltExchangeLeavesTheTracksSound) {
    // Each exchange is a header out and a reply in: the hardware, the status, the tracks.
    for (const uint64_t transfer : {1, 3, 5}) {
        SCOPED_TRACE(transfer);
        reader.swipeBadge({"abc", "", ""});
        reader.spoilTransfer(transfer);
        EXPECT_EQ(Receive(), 200);
    }
    // Transfer 6 is the reply with the tracks. A garbled or short one may still parse, so more
    // than one result is accepted.
    for (const auto fault : {sim::TransferFault::Garble, sim::TransferFault::Short}) {
        reader.swipeBadge({std::string(700, 'a'), std::string(300, 'b'), "c"});
        reader.spoilTransfer(6, fault);
        EXPECT_THAT(Receive(), testing::AnyOf(0, -3, 200));
        Received(); // each length is that of its terminated text
    }
    // No field here begins with "T1", "T2" or "T3", so 5000 characters yield no track and no
    // overrun.
    Answer(reader, 0x94, 0x40, Bytes(5000, 'T'));
    reader.swipeBadge({"abc", "", ""});
    EXPECT_EQ(Receive(), 0);
    EXPECT_EQ(Received(), Tracks{});
}

} // namespace
} // namespace dov::test
