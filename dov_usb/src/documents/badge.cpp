#include "documents/badge.h"

#include "base/text.h"
#include "base/values.h"

namespace dov::usb {
namespace {

constexpr uint8_t kUnreadableTracks = 0xA8; // bits of the status's badge byte

// The page holds "T", the track's digit and its text, for each track that was read, parted by tabs.
PublicCode ReadTracks(DOV_DEVICE& device, DOV_BADGE_DATA& badge) {
    std::array<uint8_t, 1024> page{};
    DOV_TRY(Usb_ReadData(device.link, Page::Badge, 0, page));

    for (const std::string_view piece : Split(TextOf(page), '\t')) {
        if (piece.size() < 2 || piece[0] != 'T' || !IsOneOf(piece[1], {'1', '2', '3'}))
            return DOV_ERR_BADGE_DATA;
        DOV_BADGE_TRACK& track = badge.track[piece[1] - '1'];
        track.length =
            static_cast<uint32_t>(CopyText(piece.substr(2), track.text, sizeof track.text));
    }
    return DOV_ERR_OK;
}

} // namespace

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
