// The document register, as callers see it.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

struct DocumentOutputs {
    uint8_t *id, *stat, *dbfd, *clnst, *inkst, *stpst, *dovst;
    uint16_t *w, *h;
    uint8_t* pock;
};

using DocumentExWorker = PublicCode (*)(DOV_DEVICE&, DOV_REG_DOCUMENT_EX*);

// The values of the record that `worker` fills.
PublicCode Reg_GetDocumentBy(DOV_DEVICE& device, const DocumentOutputs& out,
                             DocumentExWorker worker);
// The fields that both generations fill; unit and form are 0.
DOV_REG_DOCUMENT_EX Reg_DocumentRecord(uint32_t version, const DocumentBlock& block);
// The layout and the id.
PublicCode Reg_CheckDocumentRecord(const DOV_REG_DOCUMENT_EX* document);

PublicCode Reg_GetDocumentV3(DOV_DEVICE& device, const DocumentOutputs& out);
PublicCode Reg_GetDocumentExV3(DOV_DEVICE& device, DOV_REG_DOCUMENT_EX* document);

// The reader's fields as they are: no unit, no form.
PublicCode Reg_GetDocumentV2(DOV_DEVICE& device, const DocumentOutputs& out);
PublicCode Reg_GetDocumentExV2(DOV_DEVICE& device, DOV_REG_DOCUMENT_EX* document);

} // namespace dov::usb
