#include "device/printer.h"

#include "base/text.h"

namespace dov::usb {
namespace {

// The generations number the third printer differently.
constexpr uint8_t kThirdPrinterV3 = 3;
constexpr uint8_t kThirdPrinterV2 = 4;

PublicCode SendBlock(DOV_DEVICE& device, Page page, uint8_t printer, const void* data) {
    const auto& block = *static_cast<const DOV_DATA_BLOCK*>(data);
    if (!block.bytes && block.length != 0)
        return BadArgument(3);
    return Usb_SendData(device.link, page, printer,
                        {static_cast<const uint8_t*>(block.bytes), block.length});
}

PublicCode SendToPrinter(DOV_DEVICE& device, Page page, const void* data, uint8_t documentId,
                         uint8_t thirdPrinter) {
    DOV_TRY(RequirePointers(3, data));
    switch (page) {
    case Page::Printer1Text:
    case Page::Printer2Text:
    case Page::Printer3Text:
        return Usb_SendData(device.link, page, documentId, BytesOf(static_cast<const char*>(data)));
    case Page::Printer1Block: return SendBlock(device, page, 1, data);
    case Page::Printer2Block: return SendBlock(device, page, 2, data);
    case Page::Printer3Block: return SendBlock(device, page, thirdPrinter, data);
    default: return BadArgument(1);
    }
}

} // namespace

PublicCode Reg_CheckPrinter(const DOV_REG_PRINTER& printer) {
    const std::pair<uint8_t, int> switches[] = {{printer.st1, 1},   {printer.st2, 4},
                                                {printer.st3, 6},   {printer.ink1, 8},
                                                {printer.ink2, 10}, {printer.ink3, 12}};
    for (const auto& [value, position] : switches) {
        if (value > 1)
            return BadArgument(position);
    }
    return DOV_ERR_OK;
}

PublicCode Reg_SetPrinter(DOV_DEVICE& device, const DOV_REG_PRINTER& printer) {
    const PrinterBlock block = {.stamps = {{printer.st1, printer.sdly1, printer.prs1},
                                           {printer.st2, printer.sdly2},
                                           {printer.st3, printer.sdly3}},
                                .inkjets = {{printer.ink1, printer.idly1},
                                            {printer.ink2, printer.idly2},
                                            {printer.ink3, printer.idly3}}};
    return Reg_WriteAndSettle(device, block);
}

PublicCode Reg_GetPrinter(DOV_DEVICE& device, const PrinterOutputs& out) {
    DOV_TRY(RequirePointers(1, out.st1, out.sdly1, out.prs1, out.st2, out.sdly2, out.st3, out.sdly3,
                            out.ink1, out.idly1, out.ink2, out.idly2, out.ink3, out.idly3));
    PrinterBlock block;
    DOV_TRY(Reg_Read(device, block));
    const auto store = [](const PrinterBlock::Head& head, uint8_t* on, uint8_t* delay) {
        *on = head.on;
        *delay = head.delay;
    };
    *out.prs1 = block.stamps[0].pressure;
    store(block.stamps[0], out.st1, out.sdly1);
    store(block.stamps[1], out.st2, out.sdly2);
    store(block.stamps[2], out.st3, out.sdly3);
    store(block.inkjets[0], out.ink1, out.idly1);
    store(block.inkjets[1], out.ink2, out.idly2);
    store(block.inkjets[2], out.ink3, out.idly3);
    return DOV_ERR_OK;
}

PublicCode Reg_SetCounter(DOV_DEVICE& device, const DOV_REG_COUNTER* counters) {
    DOV_TRY(RequirePointers(1, counters));
    CounterBlock block;
    block.inkjets[0].prints.set(counters->ink1);
    block.inkjets[1].prints.set(counters->ink2);
    block.inkjets[2].prints.set(counters->ink3);
    return Reg_WriteAndSettle(device, block);
}

PublicCode Reg_GetCounter(DOV_DEVICE& device, DOV_REG_COUNTER* counters) {
    DOV_TRY(RequirePointers(1, counters));
    CounterBlock block;
    DOV_TRY(Reg_Read(device, block));
    *counters = {block.inkjets[0].prints.get(), block.inkjets[1].prints.get(),
                 block.inkjets[2].prints.get()};
    return DOV_ERR_OK;
}

PublicCode Dev_SendDataV3(DOV_DEVICE& device, uint8_t dataId, uint8_t /*value*/, const void* data,
                          uint8_t documentId) {
    return SendToPrinter(device, Page{dataId}, data, documentId, kThirdPrinterV3);
}

PublicCode Dev_SendDataV2(DOV_DEVICE& device, uint8_t dataId, uint8_t value, const void* data,
                          uint8_t documentId) {
    if (data && dataId == DOV_DATA_SIGNAL)
        return Usb_SendData(device.link, Page{dataId}, value, {});
    return SendToPrinter(device, Page{dataId}, data, documentId, kThirdPrinterV2);
}

} // namespace dov::usb
