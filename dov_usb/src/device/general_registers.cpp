/*
 * Checks callers' values for the general, feeder and scan-unit registers and exchanges them with
 * the reader as whole blocks. The plain and the extended general setter share one check and one
 * block builder, which adds the double thickness from the host's caches. Setters that read a block
 * before writing it, or that combine a write with a cache, hold the register lock throughout. A
 * cache changes only after the reader has taken the write, so a failed write leaves the earlier
 * value to be sent next time.
 */
#include "device/general_registers.h"

#include "base/values.h"

namespace dov::usb {
namespace {

// Lowest firmware levels for a delay, the feeder register and its second selector. An older reader
// has level 0 and so falls below all three.
constexpr int kDelayLevel = 125;
constexpr int kFeederLevel = 128;
constexpr int kSecondSelectorLevel = 129;
constexpr uint8_t kLastScanUnit = 2;

} // namespace

// The numbers given to BadArgument follow the order of the fields. `self` would be 4, but it has
// no check: any byte is passed on.
PublicCode Reg_CheckGeneral(const DOV_REG_GENERAL& general) {
    if (general.en > 1)
        return BadArgument(1);
    // 0 to 6 pass, and so does the letter 'e', which is 101 as a byte; 7 is refused.
    if (general.wmod > 6 && general.wmod != 'e')
        return BadArgument(2);
    if (!IsOneOf(general.dbfd, {0, 1, 2, 3, 5, 6, 7}))
        return BadArgument(3);
    if (!IsOneOf(general.bdg, {0, GeneralBlock::kAllBadgeTracks}))
        return BadArgument(5);
    if (general.spkr > 1)
        return BadArgument(6);
    return DOV_ERR_OK;
}

namespace {

// The caller holds the register lock.
DOV_STATUS WriteGeneral(DOV_DEVICE& device, const DOV_REG_GENERAL& general, uint16_t delay) {
    // The write replaces the whole register. Double thickness is not among the caller's values, so
    // without the cached one each general write would reset it to 0.
    GeneralBlock block = {.enabled = general.en,
                          .workMode = general.wmod,
                          .doubleFeedDetection = general.dbfd,
                          .doubleThickness = device.caches.get().doubleThickness,
                          .self = general.self,
                          .badge = general.bdg,
                          .speaker = general.spkr};
    block.delay.set(delay);
    return Reg_Write(device, block);
}

// Reduces what the reader holds to the two values that Reg_CheckGeneral accepts, so that a badge
// setting read here can be written back.
uint8_t BadgeSetting(const GeneralBlock& block) {
    return block.readsBadges() ? GeneralBlock::kAllBadgeTracks : 0;
}

bool IsFeederRecord(const DOV_REG_FEEDER* feeder) {
    return feeder && IsOneOf(feeder->version, {1, 2});
}

bool IsFeederSelector(uint8_t selector) {
    return IsOneOf(selector, {0, 1, 2, 3, 16, 17});
}

} // namespace

// The caller has no delay to give, so the cached one is sent again; otherwise this call would undo
// a delay set through Reg_SetGeneralEx. The lock covers reading the cache as well as the write, so
// that no other setter changes the delay in between.
PublicCode Reg_SetGeneralV3(DOV_DEVICE& device, const DOV_REG_GENERAL& general) {
    DOV_TRY(Reg_CheckGeneral(general));
    const std::lock_guard lock(device.registerLock);
    return WriteGeneral(device, general, device.caches.get().delay);
}

PublicCode Reg_GetGeneralV3(DOV_DEVICE& device, const GeneralOutputs& out) {
    GeneralBlock block;
    DOV_TRY(Reg_Read(device, block));
    StoreIfWanted(out.en, block.enabled);
    StoreIfWanted(out.wmod, block.workMode);
    StoreIfWanted(out.dbfd, block.doubleFeedDetection);
    StoreIfWanted(out.self, block.self);
    StoreIfWanted(out.bdg, BadgeSetting(block));
    StoreIfWanted(out.spkr, block.speaker);
    return DOV_ERR_OK;
}

PublicCode Reg_SetGeneralEx(DOV_DEVICE& device, const DOV_REG_GENERAL_EX* general) {
    if (!general || general->version != 1)
        return BadArgument(1);
    // The record's `dbfd` is signed. A value of -1 becomes 255 here, which the shared check
    // refuses.
    const DOV_REG_GENERAL plain = {
        general->en,   general->wmod, static_cast<uint8_t>(general->dbfd),
        general->self, general->bdg,  general->spkr};
    // The caller passed a single record, so a bad field of any kind is reported as argument 1. A
    // delay of 0 passes at every level; a delay of 5 is refused at level 124 and accepted at 125.
    if (Failed(Reg_CheckGeneral(plain)) ||
        (general->dly != 0 && device.firmwareLevel < kDelayLevel))
        return BadArgument(1);

    const std::lock_guard lock(device.registerLock);
    DOV_TRY(WriteGeneral(device, plain, general->dly));
    device.caches.update([&](RegisterCaches& caches) { caches.delay = general->dly; });
    return DOV_ERR_OK;
}

PublicCode Reg_GetGeneralEx(DOV_DEVICE& device, DOV_REG_GENERAL_EX* general) {
    if (!general || general->version != 1)
        return BadArgument(1);
    // Read into a local block first, so that a failed exchange leaves the caller's record as it
    // was.
    GeneralBlock block;
    DOV_TRY(Reg_Read(device, block));
    *general = {.version = 1,
                .en = block.enabled,
                .wmod = block.workMode,
                .dbfd = static_cast<int8_t>(block.doubleFeedDetection),
                .self = block.self,
                .bdg = BadgeSetting(block),
                .spkr = block.speaker,
                .dly = block.delay.get()};
    return DOV_ERR_OK;
}

PublicCode Reg_Set2ThicknessV3(DOV_DEVICE& device, uint8_t value) {
    // Held from the read to the write: a general setting written in between would be overwritten
    // with the older bytes read here.
    const std::lock_guard lock(device.registerLock);
    GeneralBlock block;
    DOV_TRY(Reg_Read(device, block));
    block.doubleThickness = value;
    DOV_TRY(Reg_Write(device, block));
    device.caches.update([&](RegisterCaches& caches) { caches.doubleThickness = value; });
    return DOV_ERR_OK;
}

// Answers from the host's cache without an exchange, unlike the older generation's getter, which
// asks the reader.
PublicCode Reg_Get2ThicknessV3(DOV_DEVICE& device, uint8_t* value) {
    DOV_TRY(RequirePointers(1, value));
    *value = device.caches.get().doubleThickness;
    return DOV_ERR_OK;
}

PublicCode Reg_SetFeeder(DOV_DEVICE& device, const DOV_REG_FEEDER* feeder) {
    // The firmware level comes before the arguments, so a reader without this register answers
    // DOV_ERR_NOT_SUPPORTED even for a null record.
    if (device.firmwareLevel < kFeederLevel)
        return DOV_ERR_NOT_SUPPORTED;
    if (!IsFeederRecord(feeder) || !IsFeederSelector(feeder->sel))
        return BadArgument(1);
    // Only a version 2 record has its second selector read. A second selector of 0 is accepted
    // from level 128, any other from 129.
    const uint8_t second = feeder->version == 2 ? feeder->sel2 : 0;
    if (second != 0 && device.firmwareLevel < kSecondSelectorLevel)
        return BadArgument(1);
    return Reg_Write(device, FeederBlock{.selector = feeder->sel, .secondSelector = second});
}

PublicCode Reg_GetFeeder(DOV_DEVICE& device, DOV_REG_FEEDER* feeder) {
    if (device.firmwareLevel < kFeederLevel)
        return DOV_ERR_NOT_SUPPORTED;
    if (!IsFeederRecord(feeder))
        return BadArgument(1);
    uint8_t* const second = feeder->version == 2 ? &feeder->sel2 : nullptr;
    // Cleared before the exchange, so that after a failed read or an unknown selector the caller
    // finds zeros and not the values of an earlier call.
    feeder->sel = 0;
    StoreIfWanted(second, 0);

    FeederBlock block;
    DOV_TRY(Reg_Read(device, block));
    if (!IsFeederSelector(block.selector))
        return DOV_ST_BAD_VALUE;
    feeder->sel = block.selector;
    // At level 128 the second selector of a version 2 record stays at the 0 stored above.
    if (device.firmwareLevel >= kSecondSelectorLevel)
        StoreIfWanted(second, block.secondSelector);
    return DOV_ERR_OK;
}

PublicCode Reg_SetScanUnit(DOV_DEVICE& device, uint8_t unit) {
    if (unit > kLastScanUnit)
        return BadArgument(0);
    const std::lock_guard lock(device.registerLock);
    // Read first, so that whatever else the block holds goes back as the reader had it.
    ScanUnitBlock block;
    DOV_TRY(Reg_Read(device, block));
    block.unit = unit;
    return Reg_Write(device, block);
}

PublicCode Reg_GetScanUnit(DOV_DEVICE& device, uint8_t* unit) {
    DOV_TRY(RequirePointers(0, unit));
    ScanUnitBlock block;
    DOV_TRY(Reg_Read(device, block));
    // A unit above 2 could not be passed back to Reg_SetScanUnit; the call fails and leaves
    // `*unit` alone.
    if (block.unit > kLastScanUnit)
        return DOV_ST_BAD_VALUE;
    *unit = block.unit;
    return DOV_ERR_OK;
}

PublicCode Dev_SetAdhMode(DOV_DEVICE& device, uint32_t mode) {
    using enum Model;
    if (!IsOneOf(device.model, {DOV7200, DOV6205AF, DOV7205, DOV7210, DOV6210, DOV7206, DOV7211}))
        return DOV_ERR_NOT_READY;
    // Only bit 0 counts: mode 3 switches the handling on, mode 2 switches it off. Nothing is sent
    // to the reader.
    device.older.update([&](OlderState& state) { state.automaticHandling = (mode & 1) != 0; });
    return DOV_ERR_OK;
}

} // namespace dov::usb
