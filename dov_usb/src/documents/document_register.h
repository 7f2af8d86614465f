// The newer generation's document register, as callers see it.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

struct DocumentOutputs {
    uint8_t *id, *stat, *dbfd, *clnst, *inkst, *stpst, *dovst;
    uint16_t *w, *h;
    uint8_t* pock;
};

PublicCode Reg_GetDocumentV3(DOV_DEVICE& device, const DocumentOutputs& out);
PublicCode Reg_GetDocumentExV3(DOV_DEVICE& device, DOV_REG_DOCUMENT_EX* document);

} // namespace dov::usb
