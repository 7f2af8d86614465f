// The older generation's pockets. Its reader knows nothing of stopping at a full pocket: the host
// keeps the stops and checks them before each feed.
#include "base/values.h"
#include "device/pocket_registers.h"
#include "device/registers_v2.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr uint32_t kSdhOn = 0x08; // in DOV_SetSdhMode's mode
constexpr int kPocketsBySdhMode = 3;

bool HasSorter(Model model) {
    return IsOneOf(model, {Model::DOV7210, Model::DOV7211});
}

} // namespace

PublicCode Reg_SetSdhModeV2(DOV_DEVICE& device, uint32_t mode) {
    using enum Model;
    if (!IsOneOf(device.model, {DOV7200, DOV7205, DOV7206}))
        return DOV_ERR_NOT_READY;
    if ((mode & kSdhOn) == 0)
        return DOV_ERR_OK;
    device.older.update([&](OlderState& state) {
        for (int bit = 0; bit < kPocketsBySdhMode; ++bit)
            state.stopsWhenFull[bit] = (mode >> bit & 1) != 0;
    });
    return DOV_ERR_OK;
}

PublicCode Reg_SetSdhPocketsV2(DOV_DEVICE& device, uint32_t pockets1To30, uint32_t pockets31To60) {
    using enum Model;
    if (!IsOneOf(device.model, {DOV7200, DOV7205, DOV7210, DOV7206, DOV7211}))
        return DOV_ERR_NOT_READY;
    // Only a sorter has pockets 4 to 30.
    const int firstBeyond = HasSorter(device.model) ? kPocketsPerMask : kPocketsBySdhMode;
    PocketStops stops = Reg_StopsOfSdhMasks(pockets1To30, pockets31To60);
    for (int bit = firstBeyond; bit < kPocketsPerMask; ++bit)
        stops.reset(static_cast<size_t>(bit));
    device.older.update([&](OlderState& state) { state.stopsWhenFull = stops; });
    return DOV_ERR_OK;
}

PublicCode Reg_GetSdhModeExV2(DOV_DEVICE& device, uint32_t* pockets1To30, uint32_t* pockets31To60) {
    DOV_TRY(RequirePointers(1, pockets1To30, pockets31To60));
    Reg_StoreSdhMasks(device.older.get().stopsWhenFull, *pockets1To30, *pockets31To60);
    return DOV_ERR_OK;
}

bool Dev_PocketStopsV2(const DOV_DEVICE& device, int pocket) {
    return pocket >= 1 && pocket <= kMaxPockets && device.older.get().stopsWhenFull[pocket - 1];
}

PublicCode Reg_GetSorterV2(DOV_DEVICE& device, DOV_REG_SORTER* sorter) {
    if (device.model != Model::DOV7210)
        return DOV_ERR_NOT_SUPPORTED;
    DOV_TRY(RequirePointers(1, sorter));
    *sorter = {};
    SorterBlock block;
    DOV_TRY(Reg_Read(device, block));
    // The record mirrors the block from byte 1 on, and is no longer than it.
    const auto wire = WireBytes(block);
    std::copy(wire.begin() + 1, wire.end(), sorter->state + 1);
    return DOV_ERR_OK;
}

} // namespace dov::usb
