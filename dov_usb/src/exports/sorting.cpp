// Pockets, and the text tables that sort into them.
#include "device/pocket_registers.h"
#include "device/registers_v2.h"
#include "device/text_table.h"
#include "exports/frame.h"

using namespace dov::usb;

namespace {

void Trace(const DOV_REG_SORTER_EX& sorter) {
    const uint8_t* const pocket = sorter.state;
    TraceArguments("pk1:%#x pk2:%#x pk3:%#x pk4:%#x pk5:%#x pk6:%#x \n", pocket[1], pocket[2],
                   pocket[3], pocket[4], pocket[5], pocket[6]);
}

void TraceMasks(uint32_t pock1_30, uint32_t pock31_60) {
    TraceArguments("pock1_30:%#x pock31_60:%#x\n", pock1_30, pock31_60);
}

} // namespace

DOV_RESULT DOV_CALL DOV_SetRegister_Pocket(DOV_HANDLE, uint8_t pock) {
    return Export(__func__, [&] {
        TraceArguments("pock:%d\n", pock);
        return OnEitherGeneration(Reg_SetPocketV3, pock);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Pocket(DOV_HANDLE, uint8_t* pock) {
    return Export(__func__, [&] {
        const PublicCode result = OnEitherGeneration(Reg_GetPocketV3, pock);
        TraceArguments("pock:%d\n", Shown(pock));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetRegister_DocPocket(DOV_HANDLE, uint8_t pock, uint8_t id) {
    return Export(__func__, [&] {
        TraceArguments("pock:%d id:%d\n", pock, id);
        return OnEitherGeneration(Reg_SetDocPocketV3, pock, id);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_DocPocket(DOV_HANDLE, uint8_t* pock, uint8_t id) {
    return Export(__func__, [&] {
        const PublicCode result = OnEitherGeneration(Reg_GetDocPocketV3, pock, id);
        TraceArguments("pock:%d id:%d\n", Shown(pock), id);
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetSdhMode(DOV_HANDLE, uint32_t mode) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Reg_SetSdhModeV3, Reg_SetSdhModeV2, mode);
        TraceArguments("mode:%#x\n", mode);
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetSdhModeEx(DOV_HANDLE, uint32_t pock1_30, uint32_t pock31_60, uint32_t,
                                     uint32_t) {
    return Export(__func__, [&] {
        const PublicCode result =
            ByGeneration(Reg_SetSdhModeExV3, Reg_SetSdhPocketsV2, pock1_30, pock31_60);
        TraceMasks(pock1_30, pock31_60);
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetSdhModeEx(DOV_HANDLE, uint32_t* pock1_30, uint32_t* pock31_60, uint32_t*,
                                     uint32_t*) {
    return Export(__func__, [&] {
        const PublicCode result =
            ByGeneration(Reg_GetSdhModeExV3, Reg_GetSdhModeExV2, pock1_30, pock31_60);
        TraceMasks(Shown(pock1_30), Shown(pock31_60));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Sorter(DOV_HANDLE, DOV_REG_SORTER* sorter) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Reg_GetSorterV3, Reg_GetSorterV2, sorter);
        Trace(Shown(sorter));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_SorterEx(DOV_HANDLE, uint8_t view, DOV_REG_SORTER_EX* sorter) {
    return Export(__func__, [&] {
        const PublicCode result = OnNewerOnly(Reg_GetSorterEx, view, sorter);
        Trace(Shown(sorter));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SendTable(DOV_HANDLE, const char* table, uint32_t length) {
    return Export(__func__, [&] {
        TraceArguments("tab:%#x len:%d\n", ShownAddress(table), length);
        return ByGeneration(Dev_SendTableV3, Dev_SendTableV2, table, length);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Table(DOV_HANDLE, uint8_t* stat, void*, uint8_t* res, void*,
                                          uint8_t* datn, void*, uint32_t* lnok, uint32_t* lnerr) {
    return Export(__func__, [&] {
        const PublicCode result =
            OnEitherGeneration(Reg_GetTable, TableOutputs{stat, res, datn, lnok, lnerr});
        TraceArguments("stat:%d res:%d datn:%d lnok:%d lnerr:%d\n", Shown(stat), Shown(res),
                       Shown(datn), Shown(lnok), Shown(lnerr));
        return result;
    });
}
