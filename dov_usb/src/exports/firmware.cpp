// Firmware files.
#include "lifecycle/firmware.h"
#include "exports/frame.h"

using namespace dov::usb;

DOV_RESULT DOV_CALL DOV_FirmwareDownload(DOV_HANDLE, uint32_t, const char* file) {
    return Export(__func__, [&]() -> PublicCode {
        DOV_TRY(RequirePointers(2, file));
        return Fw_Download(file);
    });
}

DOV_RESULT DOV_CALL DOV_FirmwareCtrl(uint32_t mode, const char* file, char* model,
                                     uint32_t* version, uint32_t) {
    return Export(__func__, [&] {
        const PublicCode result = Fw_Control(mode, file, model, version);
        // A comparison answers 1 or 2.
        const bool answered = result.value() >= 0 && result.value() <= 2;
        TraceArguments("mod:%d fwfile:%s model:%s ver:%#x\n", mode, Shown(file),
                       ShownIf(answered, model), Shown(version));
        return result;
    });
}
