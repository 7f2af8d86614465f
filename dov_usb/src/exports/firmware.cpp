// Firmware files.
#include "exports/frame.h"

using namespace dov::usb;

DOV_RESULT DOV_CALL DOV_FirmwareDownload(DOV_HANDLE, uint32_t, const char* file) {
    return Export(__func__, [&]() -> PublicCode {
        DOV_TRY(RequirePointers(2, file));
        return NotBuiltYet(file);
    });
}

DOV_RESULT DOV_CALL DOV_FirmwareCtrl(uint32_t mode, const char* file, char* model,
                                     uint32_t* version, uint32_t) {
    return Export(__func__, [&] {
        const PublicCode result = NotBuiltYet(mode, file, model, version);
        TraceArguments("mod:%d fwfile:%s model:%s ver:%#x\n", mode, Shown(file),
                       ShownIf(!Failed(result), model), Shown(version));
        return result;
    });
}
