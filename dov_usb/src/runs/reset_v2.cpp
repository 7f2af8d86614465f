#include "runs/reset_v2.h"

#include "base/values.h"
#include "documents/document_end.h"

namespace dov::usb {

PublicCode Doc_ResetV2(DOV_DEVICE& device, uint8_t type) {
    using enum Control;
    const Control control{type};
    if (!IsOneOf(control,
                 {ResetBootState, ResetDocuments, ResetErrors, Reset48, ClearPath, Reset112}))
        return BadArgument(1);
    if (control == ResetDocuments)
        DOV_TRY(Doc_FreeAllRecords(device));
    return Usb_Control(device.link, control);
}

} // namespace dov::usb
