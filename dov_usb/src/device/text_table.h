// Text tables, which a sorting reader looks codelines up in.
#pragma once

#include "device/device.h"

namespace dov::usb {

struct TableOutputs {
    uint8_t *stat, *res, *datn;
    uint32_t *lnok, *lnerr;
};

// With length 0, `table` names a file.
PublicCode Dev_SendTableV3(DOV_DEVICE& device, const char* table, uint32_t length);
PublicCode Dev_SendTableV2(DOV_DEVICE& device, const char* table, uint32_t length);

// The same on both generations.
PublicCode Reg_GetTable(DOV_DEVICE& device, const TableOutputs& out);

} // namespace dov::usb
