// Images processed on the host.
#include "documents/document_images.h"
#include "documents/frame_reading.h"
#include "exports/frame.h"

using namespace dov::usb;

DOV_RESULT DOV_CALL DOV_ReceiveDocImage(uint8_t id, uint8_t selector, uint32_t mode) {
    return Export(__func__, [&] {
        TraceArguments("id:%d sel:%#x mod:%d\n", id, selector, mode);
        return OnNewerOnly(Doc_ReceiveDocImage, id, selector, mode);
    });
}

DOV_RESULT DOV_CALL DOV_ProcessDocImage(uint8_t id, uint8_t selector,
                                        const DOV_DOC_PROCESS_PARAMS* params) {
    return Export(__func__, [&] {
        const DOV_DOC_PROCESS_PARAMS& p = Shown(params);
        TraceArguments("id:%d sel:%#x ver:%d typ:%d par:%d res:%d flph:%d flpv:%d rot:%d\n", id,
                       selector, p.ver, p.typ, p.par, p.res, p.flph, p.flpv, p.rot);
        return OnNewerOnly(Doc_ProcessDocImage, id, selector, params);
    });
}

DOV_RESULT DOV_CALL DOV_SaveDocImage(uint8_t id, uint8_t selector, uint8_t format, uint32_t mode,
                                     const char* path, void* buffer, uint32_t* size) {
    return Export(__func__, [&] {
        TraceArguments("id:%d sel:%#x frmt:%d mod:%d fil:%s buf:%#x siz:%d\n", id, selector, format,
                       mode, Shown(path), ShownAddress(buffer), Shown(size));
        return OnNewerOnly(Doc_SaveDocImage, id, selector, format, mode, path, buffer, size);
    });
}

DOV_RESULT DOV_CALL DOV_ExportDocImage(uint8_t id, uint8_t selector, uint32_t* image,
                                       uint32_t copy) {
    return Export(__func__, [&] {
        const PublicCode result = OnNewerOnly(Doc_ExportDocImage, id, selector, image, copy);
        TraceArguments("id:%d sel:%#x h:%#x cln:%d\n", id, selector, Shown(image), copy);
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_DeleteDocImage(uint8_t id, uint8_t selector) {
    return Export(__func__, [&] {
        TraceArguments("id:%d sel:%#x\n", id, selector);
        return OnNewerOnly(Doc_DeleteDocImage, id, selector);
    });
}

DOV_RESULT DOV_CALL DOV_GetDocCodeline(uint8_t id, uint8_t selector, DOV_DOC_CODELINE_REQ* request,
                                       char* text, uint32_t size) {
    return Export(__func__, [&] {
        const PublicCode result =
            OnNewerOnly(Doc_GetDocCodeline, id, selector, request, text, size);
        const DOV_DOC_CODELINE_REQ& r = Shown(request);
        TraceArguments(
            "id:%d sel:%#x ver:%d fon:%#x org:%d x:%d y:%d w:%d h:%d ort:%d cod:%s siz:%d\n", id,
            selector, r.ver, r.fon, r.org, r.x, r.y, r.w, r.h, r.ort,
            ShownIf(!Failed(result), text), size);
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetDocBarcode(uint8_t id, uint8_t selector, DOV_DOC_BARCODE_REQ* request,
                                      char* text, uint32_t size) {
    return Export(__func__, [&] {
        const PublicCode result = OnNewerOnly(Doc_GetDocBarcode, id, selector, request, text, size);
        const DOV_DOC_BARCODE_REQ& r = Shown(request);
        TraceArguments(
            "id:%d sel:%#x ver:%d typ:%#x org:%d x:%d y:%d w:%d h:%d ort:%d bar:%s siz:%d\n", id,
            selector, r.ver, r.typ, r.org, r.x, r.y, r.w, r.h, r.ort,
            ShownIf(!Failed(result), text), size);
        return result;
    });
}
