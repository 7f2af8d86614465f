// The older generation's general register: no delay, and work mode and double thickness kept on
// the host.
#include "device/registers_v2.h"

#include "base/values.h"

namespace dov::usb {
namespace {

// Narrower than the shared check, which also lets 0, 6 and 'e' through.
constexpr uint8_t kFirstWorkMode = 1;
constexpr uint8_t kLastWorkMode = 5;

// Brings the host's copies in line with a block just read, so that the next Reg_SetGeneralV2 sends
// the double thickness that the reader really had.
void NoteGeneral(DOV_DEVICE& device, const GeneralBlock& block) {
    device.older.update([&](OlderState& state) {
        state.workMode = block.workMode;
        state.doubleThickness = block.doubleThickness;
    });
}

} // namespace

PublicCode Reg_SetGeneralV2(DOV_DEVICE& device, const DOV_REG_GENERAL& general) {
    // The work mode is judged first only when `en` is valid, so that errors are still reported in
    // argument order: `en` 2 with work mode 9 gives argument 1 from the shared check, while `en` 1
    // with work mode 6 gives argument 2 here.
    if (general.en <= 1 && (general.wmod < kFirstWorkMode || general.wmod > kLastWorkMode))
        return BadArgument(2);
    DOV_TRY(Reg_CheckGeneral(general));
    const GeneralBlock block = {.enabled = general.en,
                                .workMode = general.wmod,
                                .doubleFeedDetection = general.dbfd,
                                .doubleThickness = device.older.get().doubleThickness,
                                .self = general.self,
                                .badge = general.bdg,
                                .speaker = general.spkr};
    DOV_TRY(Reg_WriteAndSettle(device, block));
    // Noted only once the reader has taken the block.
    device.older.update([&](OlderState& state) { state.workMode = general.wmod; });
    return DOV_ERR_OK;
}

PublicCode Reg_GetGeneralV2(DOV_DEVICE& device, const GeneralOutputs& out) {
    // All six outputs are required here and are filled only after a successful read.
    DOV_TRY(RequirePointers(1, out.en, out.wmod, out.dbfd, out.self, out.bdg, out.spkr));
    GeneralBlock block;
    DOV_TRY(Reg_Read(device, block));
    NoteGeneral(device, block);
    *out.en = block.enabled;
    *out.wmod = block.workMode;
    *out.dbfd = block.doubleFeedDetection;
    *out.self = block.self;
    *out.bdg = block.badge;
    *out.spkr = block.speaker;
    return DOV_ERR_OK;
}

PublicCode Reg_Set2ThicknessV2(DOV_DEVICE& device, uint8_t value) {
    const std::lock_guard lock(device.registerLock);
    // The pause falls inside the lock, so other users of the register lock wait through it too.
    Pause(50ms);
    GeneralBlock block;
    DOV_TRY(Reg_Read(device, block));
    block.doubleThickness = value;
    // Recorded before the write, so the host keeps the new value whatever the write returns, and
    // the next general set sends it.
    device.older.update([&](OlderState& state) { state.doubleThickness = value; });
    return Reg_WriteAndSettle(device, block);
}

PublicCode Reg_Get2ThicknessV2(DOV_DEVICE& device, uint8_t* value) {
    DOV_TRY(RequirePointers(1, value));
    GeneralBlock block;
    const DOV_STATUS status = Reg_Read(device, block);
    *value = Failed(status) ? uint8_t{0} : block.doubleThickness;
    device.older.update([&](OlderState& state) { state.doubleThickness = *value; });
    return status;
}

} // namespace dov::usb
