// The stamps and inkjet printers: their registers, and what they print.
#pragma once

#include "device/device.h"
#include "dov_usb_records.h"

namespace dov::usb {

template <class Byte>
struct PrinterArguments {
    Byte st1, sdly1, prs1, st2, sdly2, st3, sdly3, ink1, idly1, ink2, idly2, ink3, idly3;
};
using DOV_REG_PRINTER = PrinterArguments<uint8_t>;
using PrinterOutputs = PrinterArguments<uint8_t*>;

// The registers are the same on both generations.
PublicCode Reg_CheckPrinter(const DOV_REG_PRINTER& printer);
PublicCode Reg_SetPrinter(DOV_DEVICE& device, const DOV_REG_PRINTER& printer);
PublicCode Reg_GetPrinter(DOV_DEVICE& device, const PrinterOutputs& out);
PublicCode Reg_SetCounter(DOV_DEVICE& device, const DOV_REG_COUNTER* counters);
PublicCode Reg_GetCounter(DOV_DEVICE& device, DOV_REG_COUNTER* counters);

PublicCode Dev_SendDataV3(DOV_DEVICE& device, uint8_t dataId, uint8_t value, const void* data,
                          uint8_t documentId);
PublicCode Dev_SendDataV2(DOV_DEVICE& device, uint8_t dataId, uint8_t value, const void* data,
                          uint8_t documentId);

} // namespace dov::usb
