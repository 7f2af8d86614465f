#include "documents/document_register.h"

#include "base/values.h"
#include "documents/codeline.h"

namespace dov::usb {
namespace {

constexpr uint8_t kLastForm = 7;

} // namespace

PublicCode Reg_GetDocumentV3(DOV_DEVICE& device, const DocumentOutputs& out) {
    DOV_TRY(RequirePointers(0, out.id));
    DOV_REG_DOCUMENT_EX document = {.version = 1, .id = *out.id};
    DOV_TRY(Reg_GetDocumentExV3(device, &document));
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

PublicCode Reg_GetDocumentExV3(DOV_DEVICE& device, DOV_REG_DOCUMENT_EX* document) {
    if (!document || !IsOneOf(document->version, {1, sizeof(DOV_REG_DOCUMENT_EX)}))
        return BadArgument(1);
    if (document->id == 0)
        return BadArgument(0);

    DocumentBlock block;
    DOV_TRY(Reg_Read(device, block, document->id));
    if (device.config.hostImageProcessing || device.hostRecognition)
        DOV_TRY(Reg_GetDocCodelineState(document->id, block.codeline));
    const uint8_t form = device.firmwareLevel >= 128 ? block.form() : 0;
    if (form > kLastForm)
        return DOV_ST_BAD_VALUE;
    *document = {.version = document->version,
                 .id = block.id,
                 .stat = Raw(block.state),
                 .dbfd = block.doubleFeed,
                 .clnst = Raw(block.codeline),
                 .inkst = block.inkjetState,
                 .stpst = block.stampState,
                 .dovst = Raw(block.images),
                 .pock = block.pocket,
                 .w = block.lines.get(),
                 .h = block.samples.get(),
                 .unit = block.unit(),
                 .form = form};
    return DOV_ERR_OK;
}

} // namespace dov::usb
