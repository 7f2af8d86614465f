#include "documents/document_register.h"

namespace dov::usb {

PublicCode Reg_GetDocumentV2(DOV_DEVICE& device, const DocumentOutputs& out) {
    return Reg_GetDocumentBy(device, out, Reg_GetDocumentExV2);
}

PublicCode Reg_GetDocumentExV2(DOV_DEVICE& device, DOV_REG_DOCUMENT_EX* document) {
    DOV_TRY(Reg_CheckDocumentRecord(document));
    DocumentBlock block;
    DOV_TRY(Reg_Read(device, block, document->id));
    *document = Reg_DocumentRecord(document->version, block);
    return DOV_ERR_OK;
}

} // namespace dov::usb
