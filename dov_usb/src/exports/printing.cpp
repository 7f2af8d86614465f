// The printers.
#include "base/values.h"
#include "device/inkjet_font.h"
#include "device/printer.h"
#include "exports/frame.h"

using namespace dov::usb;

namespace {

void Trace(const DOV_REG_COUNTER& counters) {
    TraceArguments("ink1:%d ink2:%d ink3:%d\n", counters.ink1, counters.ink2, counters.ink3);
}

} // namespace

DOV_RESULT DOV_CALL DOV_SetRegister_Printer(DOV_HANDLE, uint8_t st1, uint8_t sdly1, uint8_t prs1,
                                            uint8_t st2, uint8_t sdly2, uint8_t st3, uint8_t sdly3,
                                            uint8_t ink1, uint8_t idly1, uint8_t ink2,
                                            uint8_t idly2, uint8_t ink3, uint8_t idly3) {
    return Export(__func__, [&]() -> PublicCode {
        TraceArguments("st1:%d sdly1:%d prs1:%d st2:%d sdly2:%d st3:%d sdly3:%d ink1:%d idly1:%d "
                       "ink2:%d idly2:%d ink3:%d idly3:%d\n",
                       st1, sdly1, prs1, st2, sdly2, st3, sdly3, ink1, idly1, ink2, idly2, ink3,
                       idly3);
        const DOV_REG_PRINTER printer = {st1,  sdly1, prs1, st2,   sdly2, st3,  sdly3,
                                         ink1, idly1, ink2, idly2, ink3,  idly3};
        DOV_TRY(Reg_CheckPrinter(printer));
        return OnEitherGeneration(Reg_SetPrinter, printer);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Printer(DOV_HANDLE, uint8_t* stp1, uint8_t* sdly1,
                                            uint8_t* prs1, uint8_t* stp2, uint8_t* sdly2,
                                            uint8_t* stp3, uint8_t* sdly3, uint8_t* ink1,
                                            uint8_t* idly1, uint8_t* ink2, uint8_t* idly2,
                                            uint8_t* ink3, uint8_t* idly3) {
    return Export(__func__, [&] {
        const PrinterOutputs out = {stp1, sdly1, prs1, stp2,  sdly2, stp3, sdly3,
                                    ink1, idly1, ink2, idly2, ink3,  idly3};
        const PublicCode result = OnEitherGeneration(Reg_GetPrinter, out);
        TraceArguments("stp1:%d sdly1:%d prs1:%d stp2:%d sdly2:%d stp3:%d sdly3:%d ink1:%d "
                       "idly1:%d ink2:%d idly2:%d ink3:%d idly3:%d\n",
                       Shown(stp1), Shown(sdly1), Shown(prs1), Shown(stp2), Shown(sdly2),
                       Shown(stp3), Shown(sdly3), Shown(ink1), Shown(idly1), Shown(ink2),
                       Shown(idly2), Shown(ink3), Shown(idly3));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetRegister_Counter(DOV_HANDLE, const DOV_REG_COUNTER* counters) {
    return Export(__func__, [&] {
        Trace(Shown(counters));
        return OnEitherGeneration(Reg_SetCounter, counters);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Counter(DOV_HANDLE, DOV_REG_COUNTER* counters) {
    return Export(__func__, [&] {
        const PublicCode result = OnEitherGeneration(Reg_GetCounter, counters);
        Trace(Shown(counters));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SendData(DOV_HANDLE, uint8_t data_id, uint8_t value, const void* data,
                                 uint8_t id) {
    return Export(__func__, [&] {
        TraceArguments("id:%d\n", data_id);
        return ByGeneration(Dev_SendDataV3, Dev_SendDataV2, data_id, value, data, id);
    });
}

DOV_RESULT DOV_CALL DOV_SendFontInkjet(DOV_HANDLE, const char* file, uint8_t printer, char* name,
                                       uint32_t* name_size) {
    return Export(__func__, [&]() -> PublicCode {
        DOV_TRY(RequirePointers(1, file));
        if (!IsOneOf(printer, {1, 2, 4}))
            return BadArgument(2);
        return OnEitherGeneration(Dev_SendInkjetFont, file, printer, name, name_size);
    });
}
