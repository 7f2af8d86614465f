#include "device/pocket_registers.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr uint32_t kFirstThreePockets = 0x07;

bool IsPocket(uint8_t pocket) {
    return pocket >= 1 && pocket <= kMaxPockets;
}

// Firmware that does not pad its replies must be asked for an even number of bytes; the older
// generation's level counts as 0.
DOV_STATUS ReadPocket(DOV_DEVICE& device, Register reg, uint8_t id, uint8_t& pocket) {
    std::array<uint8_t, 2> bytes{};
    const size_t size = device.firmwareLevel < 113 ? 2 : 1;
    DOV_TRY(Usb_ReadRegister(device.link, reg, id, std::span(bytes).first(size)));
    pocket = bytes[0];
    return DOV_ST_OK;
}

DOV_STATUS RequireSorter(const DOV_DEVICE& device) {
    return device.config.pocketCount >= 4 ? DOV_ST_OK : DOV_ST_NOT_SUPPORTED;
}

} // namespace

PublicCode Reg_SetPocketV3(DOV_DEVICE& device, uint8_t pocket) {
    if (!IsPocket(pocket))
        return BadArgument(1);
    return Reg_WriteAndSettle(device, PocketBlock{pocket});
}

PublicCode Reg_GetPocketV3(DOV_DEVICE& device, uint8_t* pocket) {
    DOV_TRY(RequirePointers(1, pocket));
    return ReadPocket(device, Register::Pocket, 0, *pocket);
}

PublicCode Reg_SetDocPocketV3(DOV_DEVICE& device, uint8_t pocket, uint8_t id) {
    if (!IsPocket(pocket))
        return BadArgument(1);
    if (id == 0)
        return BadArgument(2);
    return Reg_WriteAndSettle(device, PocketBlock{pocket}, id, Register::DocumentPocket);
}

PublicCode Reg_GetDocPocketV3(DOV_DEVICE& device, uint8_t* pocket, uint8_t id) {
    DOV_TRY(RequirePointers(1, pocket));
    if (id == 0)
        return BadArgument(2);
    return ReadPocket(device, Register::DocumentPocket, id, *pocket);
}

PublicCode Reg_SetSdhModeV3(DOV_DEVICE& device, uint32_t mode) {
    const std::lock_guard lock(device.registerLock);
    uint32_t low = 0;
    uint32_t high = 0;
    DOV_TRY(Reg_GetSdhModeExV3(device, &low, &high));
    low = (low & ~kFirstThreePockets) | (mode & kFirstThreePockets);
    return Reg_SetSdhModeExV3(device, low, high);
}

PublicCode Reg_SetSdhModeExV3(DOV_DEVICE& device, uint32_t pockets1To30, uint32_t pockets31To60) {
    DOV_TRY(RequireSorter(device));
    const PocketStops stops = Reg_StopsOfSdhMasks(pockets1To30, pockets31To60);
    const std::lock_guard lock(device.registerLock);
    StopFlagsBlock block;
    DOV_TRY(Reg_Read(device, block));
    for (size_t i = 0; i < kMaxPockets; ++i) {
        block.pockets[i] &= ~StopFlagsBlock::kStopWhenFull;
        if (stops[i])
            block.pockets[i] |= StopFlagsBlock::kStopWhenFull;
    }
    return Reg_Write(device, block);
}

PublicCode Reg_GetSdhModeExV3(DOV_DEVICE& device, uint32_t* pockets1To30, uint32_t* pockets31To60) {
    DOV_TRY(RequireSorter(device));
    DOV_TRY(RequirePointers(1, pockets1To30, pockets31To60));
    StopFlagsBlock block;
    DOV_TRY(Reg_Read(device, block));
    PocketStops stops;
    for (size_t i = 0; i < kMaxPockets; ++i)
        stops[i] = (block.pockets[i] & StopFlagsBlock::kStopWhenFull) != 0;
    Reg_StoreSdhMasks(stops, *pockets1To30, *pockets31To60);
    return DOV_ERR_OK;
}

void Reg_StoreSdhMasks(const PocketStops& stops, uint32_t& pockets1To30, uint32_t& pockets31To60) {
    uint32_t masks[] = {DOV_SDH_MASK_VALID, DOV_SDH_MASK_VALID};
    for (size_t i = 0; i < kMaxPockets; ++i) {
        if (stops[i])
            masks[i / kPocketsPerMask] |= 1U << i % kPocketsPerMask;
    }
    pockets1To30 = masks[0];
    pockets31To60 = masks[1];
}

PocketStops Reg_StopsOfSdhMasks(uint32_t pockets1To30, uint32_t pockets31To60) {
    const uint32_t masks[] = {pockets1To30, pockets31To60};
    PocketStops stops;
    for (size_t i = 0; i < kMaxPockets; ++i)
        stops[i] = (masks[i / kPocketsPerMask] >> i % kPocketsPerMask & 1) != 0;
    return stops;
}

PublicCode Reg_GetSorterV3(DOV_DEVICE& device, DOV_REG_SORTER* sorter) {
    return Reg_GetSorterEx(device, 0, sorter);
}

PublicCode Reg_GetSorterEx(DOV_DEVICE& device, uint8_t view, DOV_REG_SORTER_EX* sorter) {
    if (view >= SorterBlock::kViews)
        return BadArgument(2);
    DOV_TRY(RequirePointers(1, sorter));
    *sorter = {};
    SorterBlock block;
    DOV_TRY(Reg_Read(device, block, view));
    std::copy_n(block.pockets, std::min(device.config.pocketCount, kMaxPockets),
                sorter->state + offsetof(SorterBlock, pockets));
    std::copy_n(block.state, std::size(block.state), sorter->state + offsetof(SorterBlock, state));
    return DOV_ERR_OK;
}

} // namespace dov::usb
