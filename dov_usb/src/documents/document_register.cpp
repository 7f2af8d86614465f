#include "documents/document_register.h"

#include "base/values.h"
#include "documents/codeline.h"

namespace dov::usb {
namespace {

constexpr uint8_t kLastForm = 7;

} // namespace

PublicCode Reg_GetDocumentBy(DOV_DEVICE& device, const DocumentOutputs& out,
                             DocumentExWorker worker) {
    DOV_TRY(RequirePointers(0, out.id));
    DOV_REG_DOCUMENT_EX document = {.version = 1, .id = *out.id};
    DOV_TRY(worker(device, &document));
    *out.id = document.id;
    StoreIfWanted(out.stat, document.stat);
    StoreIfWanted(out.dbfd, document.dbfd);
    StoreIfWanted(out.clnst, document.clnst);
    StoreIfWanted(out.inkst, document.inkst);
    StoreIfWanted(out.stpst, document.stpst);
    StoreIfWanted(out.dovst, document.dovst);
    StoreIfWanted(out.w, document.w);
    StoreIfWanted(out.h, document.h);
    StoreIfWanted(out.pock, document.pock);
    return DOV_ERR_OK;
}

PublicCode Reg_GetDocumentV3(DOV_DEVICE& device, const DocumentOutputs& out) {
    return Reg_GetDocumentBy(device, out, Reg_GetDocumentExV3);
}

DOV_REG_DOCUMENT_EX Reg_DocumentRecord(uint32_t version, const DocumentBlock& block) {
    return {.version = version,
            .id = block.id,
            .stat = Raw(block.state),
            .dbfd = block.doubleFeed,
            .clnst = Raw(block.codeline),
            .inkst = block.inkjetState,
            .stpst = block.stampState,
            .dovst = Raw(block.images),
            .pock = block.pocket,
            .w = block.lines.get(),
            .h = block.samples.get()};
}

PublicCode Reg_CheckDocumentRecord(const DOV_REG_DOCUMENT_EX* document) {
    if (!document || !IsOneOf(document->version, {1, sizeof(DOV_REG_DOCUMENT_EX)}))
        return BadArgument(1);
    if (document->id == 0)
        return BadArgument(0);
    return DOV_ERR_OK;
}

PublicCode Reg_GetDocumentExV3(DOV_DEVICE& device, DOV_REG_DOCUMENT_EX* document) {
    DOV_TRY(Reg_CheckDocumentRecord(document));
    DocumentBlock block;
    DOV_TRY(Reg_Read(device, block, document->id));
    if (device.config.hostImageProcessing || device.hostRecognition)
        DOV_TRY(Reg_GetDocCodelineState(document->id, block.codeline));
    const uint8_t form = device.firmwareLevel >= 128 ? block.form() : 0;
    if (form > kLastForm)
        return DOV_ST_BAD_VALUE;
    *document = Reg_DocumentRecord(document->version, block);
    document->unit = block.unit();
    document->form = form;
    return DOV_ERR_OK;
}

} // namespace dov::usb
