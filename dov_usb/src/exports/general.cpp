// The general, feeder and scan-unit settings.
#include "device/general_registers.h"
#include "device/registers_v2.h"
#include "exports/frame.h"

using namespace dov::usb;

namespace {

void Trace(const DOV_REG_GENERAL& g) {
    TraceArguments("en:%d wmod:%d dbfd:%d self:%d bdg:%d spkr:%d\n", g.en, g.wmod, g.dbfd, g.self,
                   g.bdg, g.spkr);
}

void Trace(const DOV_REG_GENERAL_EX& g) {
    TraceArguments("en:%d wmod:%d dbfd:%d self:%d bdg:%d spkr:%d dly:%d\n", g.en, g.wmod, g.dbfd,
                   g.self, g.bdg, g.spkr, g.dly);
}

void Trace(const DOV_REG_FEEDER& feeder) {
    TraceArguments("sel:%#x\n", feeder.sel);
}

} // namespace

DOV_RESULT DOV_CALL DOV_SetRegister_General(DOV_HANDLE, uint8_t en, uint8_t wmod, uint8_t dbfd,
                                            uint8_t self, uint8_t bdg, uint8_t spkr) {
    return Export(__func__, [&] {
        const DOV_REG_GENERAL general = {en, wmod, dbfd, self, bdg, spkr};
        Trace(general);
        return ByGeneration(Reg_SetGeneralV3, Reg_SetGeneralV2, general);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_General(DOV_HANDLE, uint8_t* en, uint8_t* wmod, uint8_t* dbfd,
                                            uint8_t* self, uint8_t* bdg, uint8_t* spkr) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Reg_GetGeneralV3, Reg_GetGeneralV2,
                                               GeneralOutputs{en, wmod, dbfd, self, bdg, spkr});
        Trace(DOV_REG_GENERAL{Shown(en), Shown(wmod), Shown(dbfd), Shown(self), Shown(bdg),
                              Shown(spkr)});
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetRegister_GeneralEx(DOV_HANDLE, const DOV_REG_GENERAL_EX* general) {
    return Export(__func__, [&] {
        Trace(Shown(general));
        return OnNewerOnly(Reg_SetGeneralEx, general);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_GeneralEx(DOV_HANDLE, DOV_REG_GENERAL_EX* general) {
    return Export(__func__, [&] {
        const PublicCode result = OnNewerOnly(Reg_GetGeneralEx, general);
        Trace(Shown(general));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_Set_2Thickness(DOV_HANDLE, uint8_t value) {
    return Export(__func__,
                  [&] { return ByGeneration(Reg_Set2ThicknessV3, Reg_Set2ThicknessV2, value); });
}

DOV_RESULT DOV_CALL DOV_Get_2Thickness(DOV_HANDLE, uint8_t* value) {
    return Export(__func__,
                  [&] { return ByGeneration(Reg_Get2ThicknessV3, Reg_Get2ThicknessV2, value); });
}

DOV_RESULT DOV_CALL DOV_SetRegister_Feeder(DOV_HANDLE, const DOV_REG_FEEDER* feeder) {
    return Export(__func__, [&] {
        Trace(Shown(feeder));
        return OnNewerOnly(Reg_SetFeeder, feeder);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Feeder(DOV_HANDLE, DOV_REG_FEEDER* feeder) {
    return Export(__func__, [&] {
        const PublicCode result = OnNewerOnly(Reg_GetFeeder, feeder);
        Trace(Shown(feeder));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_Set_ScanUnit(uint8_t unit) {
    return Export(__func__, [&] { return OnNewerOnly(Reg_SetScanUnit, unit); });
}

DOV_RESULT DOV_CALL DOV_Get_ScanUnit(uint8_t* unit) {
    return Export(__func__, [&] { return OnNewerOnly(Reg_GetScanUnit, unit); });
}

DOV_RESULT DOV_CALL DOV_SetAdhMode(DOV_HANDLE, uint32_t mode) {
    return Export(__func__, [&] { return OnEitherGeneration(Dev_SetAdhMode, mode); });
}
