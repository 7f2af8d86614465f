/*
 * Holds the current device and the generation of the last one opened, and reads the status and the
 * registers kept for each document.
 */
#include "device/device.h"

namespace dov::usb {
namespace {

constinit std::atomic<bool> lastOpenedIsNewer = false;

Guarded<std::shared_ptr<DOV_DEVICE>>& CurrentDevice() {
    static Immortal<Guarded<std::shared_ptr<DOV_DEVICE>>> current;
    return *current;
}

} // namespace

std::shared_ptr<DOV_DEVICE> Dev_Current() {
    return CurrentDevice().get();
}

std::shared_ptr<DOV_DEVICE> Dev_ExchangeCurrent(std::shared_ptr<DOV_DEVICE> device) {
    // Clearing the current device leaves the flag alone, so it still tells the generation after a
    // close.
    if (device)
        lastOpenedIsNewer = device->isNewer();
    return CurrentDevice().exchange(std::move(device));
}

bool Dev_LastOpenedIsNewer() {
    return lastOpenedIsNewer;
}

DOV_STATUS Reg_ReadDocument(DOV_DEVICE& device, Register view, uint8_t id, DocumentBlock& block) {
    // Below level 123 `view` is ignored.
    return Reg_Read(device, block, id, device.firmwareLevel >= 123 ? view : Register::Document);
}

DOV_STATUS Reg_ReadDocumentInfo(DOV_DEVICE& device, uint8_t id, DocumentInfo& info) {
    return Reg_Read(device, info, id, Register::DocumentInfo);
}

DOV_STATUS Dev_ReadStatus(DOV_DEVICE& device, ReaderStatus& status) {
    DOV_TRY(Reg_Read(device, status));
    // The order ranks the errors: with bits 3 and 1 both set, bit 3 is reported. Bit 7 counts only
    // when these four are clear.
    for (const int bit : {3, 2, 0, 1}) {
        if (status.hasError(bit))
            return ReaderError(bit);
    }
    return status.hasError(7) ? DOV_ST_UNREADABLE : DOV_ST_OK;
}

} // namespace dov::usb
