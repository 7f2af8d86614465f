// The older generation's badge reader.
#include "documents/badge.h"

#include "base/text.h"

#include <array>

namespace dov::usb {
namespace {

constexpr uint8_t kUnreadableTracksV2 = 0xA0; // bits of the status's badge byte
constexpr size_t kFields = 10;
constexpr size_t kLongestField = 511;

// The fields between tabs, at most ten, each cut to 511 characters.
std::array<std::string_view, kFields> SplitFields(std::string_view text) {
    std::array<std::string_view, kFields> fields{};
    size_t count = 0;
    for (const std::string_view field : Split(text, '\t')) {
        if (count == kFields)
            break;
        fields[count++] = field.substr(0, kLongestField);
    }
    return fields;
}

constexpr size_t PlaceOf(int track) {
    return static_cast<size_t>(track) + 2;
}

// The tracks are gathered behind the first three fields: the fourth field is track 1's place, the
// fifth track 2's and the sixth track 3's. The reader sends the tracks in order, so each of the
// first three fields goes to the place of the track that it names, when that track could come
// there.
PublicCode ReadTracks(DOV_DEVICE& device, DOV_BADGE_DATA& badge) {
    std::array<uint8_t, 1024> page{};
    DOV_TRY(Usb_ReadData(device.link, Page::Badge, 0, page));
    std::array<std::string_view, kFields> places = SplitFields(TextOf(page));
    if (places[0].empty())
        return DOV_ERR_BADGE_DATA;

    for (int field = 1; field <= 3; ++field) {
        const std::string_view text = places[static_cast<size_t>(field - 1)];
        if (const int track = Doc_BadgeTrackOf(text); track >= field)
            places[PlaceOf(track)] = text;
    }
    for (int track = 1; track <= 3; ++track) {
        const std::string_view place = places[PlaceOf(track)];
        if (Doc_BadgeTrackOf(place) == track)
            Doc_StoreBadgeTrack(place, badge.track[track - 1]);
    }
    return DOV_ERR_OK;
}

} // namespace

PublicCode Doc_ReceiveBadgeDataV2(DOV_DEVICE& device, DOV_BADGE_DATA* badge) {
    DOV_TRY(RequirePointers(1, badge));
    *badge = {};

    HardwareBlock hardware;
    DOV_TRY(Reg_Read(device, hardware));
    if (hardware.badgeReader == 0)
        return DOV_ERR_NOT_AVAILABLE;

    ReaderStatus status;
    DOV_TRY(Reg_Read(device, status));
    if (status.badge == 0) {
        GeneralBlock general;
        DOV_TRY(Reg_Read(device, general));
        return general.badge == GeneralBlock::kAllBadgeTracks ? DOV_ERR_MODULE_STATE
                                                              : DOV_ERR_BADGE_DATA;
    }
    if (status.badge & kUnreadableTracksV2)
        return DOV_ERR_BADGE_DATA;
    return ReadTracks(device, *badge);
}

} // namespace dov::usb
