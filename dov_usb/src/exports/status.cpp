// What the reader is fitted with, and its state.
#include "device/registers_v2.h"
#include "device/status_registers.h"
#include "documents/document_register.h"
#include "exports/frame.h"

using namespace dov::usb;

namespace {

void Trace(const DOV_REG_HWCONFIG_EX& c) {
    TraceArguments(
        "fwv:%#x fwr:%#x fwe1:%#x fwe2:%#x pock:%d dovf:%d dovr:%d pcb:%d micr:%d cfg1:%#x dbfd:%d "
        "cr:%d ocr:%d ofwv:%#x ofwr:%#x bdg:%d brcd:%d cprc:%d\n ink1:%d ink2:%d ink3:%d nbt:%d "
        "stp1:%d stp2:%d stp3:%d mfs:%d dovp:%#x adf:%d if:%d shwv:%d.%d sfwv:%d.%d\n",
        c.fwv, c.fwr, c.fwe1, c.fwe2, c.pock, c.dovf, c.dovr, c.pcb, c.micr, c.cfg1, c.dbfd, c.cr,
        c.ocr, c.ofwv, c.ofwr, c.bdg, c.brcd, c.cprc, c.ink1, c.ink2, c.ink3, c.nbt, c.stp1, c.stp2,
        c.stp3, c.mfs, c.dovp, c.adf, c.if_, c.shwv_major, c.shwv_minor, c.sfwv_major,
        c.sfwv_minor);
}

void Trace(const DOV_REG_DOCUMENT_EX& d) {
    TraceArguments("id:%d stat:%d dbfd:%d clnst:%d inkst:%d stpst:%d dovst:%d w:%d h:%d pock:%d "
                   "unit:%d form:%d\n",
                   d.id, d.stat, d.dbfd, d.clnst, d.inkst, d.stpst, d.dovst, d.w, d.h, d.pock,
                   d.unit, d.form);
}

int ShownField(const uint8_t* field) {
    return field ? *field : 255;
}

} // namespace

DOV_RESULT DOV_CALL DOV_GetRegister_HWConfig(DOV_HANDLE, uint32_t* fw, uint32_t* exfw,
                                             uint16_t* dov, uint16_t* micr, uint16_t* ocr,
                                             uint16_t* cpbc, uint32_t* ink, uint32_t* stp) {
    return Export(__func__, [&] {
        const PublicCode result =
            ByGeneration(Reg_GetHwConfigV3, Reg_GetHwConfigV2,
                         HwConfigOutputs{fw, exfw, dov, micr, ocr, cpbc, ink, stp});
        TraceArguments("fw:%#x exfw:%#x dov:%d micr:%d ocr:%d cpbc:%d ink:%d stp:%d\n", Shown(fw),
                       Shown(exfw), Shown(dov), Shown(micr), Shown(ocr), Shown(cpbc), Shown(ink),
                       Shown(stp));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_HWConfigEx(DOV_HANDLE, DOV_REG_HWCONFIG_EX* config) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Reg_GetHwConfigExV3, Reg_GetHwConfigExV2, config);
        Trace(Shown(config));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Reader(DOV_HANDLE, uint8_t* stat, uint8_t* err, uint8_t* feed,
                                           uint8_t* path, uint8_t* pock, uint8_t* bdg) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Reg_GetReaderV3, Reg_GetReaderRetryV2,
                                               ReaderOutputs{stat, err, feed, path, pock, bdg});
        TraceArguments("stat:%d err:%d feed:%d path:%#x pock:%d bdg:%d\n", ShownField(stat),
                       ShownField(err), ShownField(feed), ShownField(path), ShownField(pock),
                       ShownField(bdg));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Document(DOV_HANDLE, uint8_t* id, uint8_t* stat, uint8_t* dbfd,
                                             uint8_t* clnst, uint8_t* inkst, uint8_t* stpst,
                                             uint8_t* dovst, uint16_t* w, uint16_t* h,
                                             uint8_t* pock) {
    return Export(__func__, [&] {
        const PublicCode result =
            ByGeneration(Reg_GetDocumentV3, Reg_GetDocumentV2,
                         DocumentOutputs{id, stat, dbfd, clnst, inkst, stpst, dovst, w, h, pock});
        TraceArguments(
            "id:%d stat:%d dbfd:%d clnst:%d inkst:%d stpst:%d dovst:%d w:%d h:%d pock:%d\n",
            Shown(id), Shown(stat), Shown(dbfd), Shown(clnst), Shown(inkst), Shown(stpst),
            Shown(dovst), Shown(w), Shown(h), Shown(pock));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_DocumentEx(DOV_HANDLE, DOV_REG_DOCUMENT_EX* document) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Reg_GetDocumentExV3, Reg_GetDocumentExV2, document);
        Trace(Shown(document));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetErrorId(DOV_HANDLE handle, uint8_t id, int32_t* error_id) {
    return Export(__func__, [&] {
        const PublicCode result = OnNewerOnly(Dev_GetErrorId, handle, id, error_id);
        TraceArguments("id:%d err:%#x\n", id, Shown(error_id));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_ReceiveDebugData(DOV_HANDLE handle, uint8_t /*selector*/, void* buffer,
                                         uint32_t* size) {
    return Export(__func__,
                  [&] { return OnNewerOnly(Dev_ReceiveDebugData, handle, buffer, size); });
}
