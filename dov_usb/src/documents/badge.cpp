#include "documents/badge.h"

#include "base/text.h"
#include "base/values.h"

namespace dov::usb {
namespace {

constexpr uint8_t kUnreadableTracks = 0xA8; // bits of the status's badge byte

// The page holds a field for each track that was read, parted by tabs.
PublicCode ReadTracks(DOV_DEVICE& device, DOV_BADGE_DATA& badge) {
    std::array<uint8_t, 1024> page{};
    DOV_TRY(Usb_ReadData(device.link, Page::Badge, 0, page));

    for (const std::string_view piece : Split(TextOf(page), '\t')) {
        const int track = Doc_BadgeTrackOf(piece);
        if (track == 0)
            return DOV_ERR_BADGE_DATA;
        Doc_StoreBadgeTrack(piece, badge.track[track - 1]);
    }
    return DOV_ERR_OK;
}

} // namespace

int Doc_BadgeTrackOf(std::string_view field) {
    if (field.size() < 2 || field[0] != 'T' || field[1] < '1' || field[1] > '3')
        return 0;
    return field[1] - '0';
}

void Doc_StoreBadgeTrack(std::string_view field, DOV_BADGE_TRACK& track) {
    track.length = static_cast<uint32_t>(CopyText(field.substr(2), track.text, sizeof track.text));
}

PublicCode Doc_ReceiveBadgeDataV3(DOV_DEVICE& device, DOV_BADGE_DATA* badge) {
    if (!badge)
        return BadArgument(1);
    *badge = {};
    if (IsOneOf(device.config.badge, {BadgeKind::None, BadgeKind::Unknown}))
        return DOV_ERR_NOT_AVAILABLE;

    ReaderStatus status;
    DOV_TRY(Reg_Read(device, status));
    if (status.badge & kUnreadableTracks)
        return DOV_ERR_BADGE_DATA;
    if (status.badge != 0)
        return ReadTracks(device, *badge);

    GeneralBlock general;
    DOV_TRY(Reg_Read(device, general));
    return general.readsBadges() ? DOV_ERR_MODULE_STATE : DOV_ERR_BADGE_DATA;
}

} // namespace dov::usb
