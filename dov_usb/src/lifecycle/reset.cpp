#include "lifecycle/reset.h"

#include "base/values.h"
#include "device/decode_register.h"
#include "documents/document_end.h"

namespace dov::usb {

PublicCode Dev_ResetV3(DOV_DEVICE& device, uint8_t type) {
    using enum Control;
    const Control control{type};
    if (!IsOneOf(control, {ResetBootState, ResetDocuments, ResetErrors, Reset48, ClearPath, Reset65,
                           Reset112, ResetSorter}))
        return BadArgument(1);
    if (control == ResetDocuments)
        DOV_TRY(Doc_FreeAllRecords(device));
    DOV_TRY(Usb_Control(device.link, control));
    // A command has no reply. This one's tells that the reader is through with the reset.
    DecodeBlock decode;
    return Reg_ReadDecodeV3(device, decode);
}

} // namespace dov::usb
