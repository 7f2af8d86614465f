// Finding, opening, resetting and closing a reader.
#include "lifecycle/session.h"
#include "base/text.h"
#include "base/version.h"
#include "device/text_channel.h"
#include "exports/frame.h"
#include "lifecycle/reset.h"
#include "runs/reset_v2.h"

using namespace dov::usb;

DOV_RESULT DOV_CALL DOV_GetVersion(uint32_t* version, uint32_t* second) {
    return Export(__func__, [&]() -> PublicCode {
        DOV_TRY(RequirePointers(0, version, second));
        *version = OwnVersion().word();
        *second = 0;
        return DOV_ERR_OK;
    });
}

DOV_RESULT DOV_CALL DOV_DetectDevice(uint32_t index, DOV_DETECT_INFO* info) {
    return Export(__func__, [&] {
        const PublicCode result = Usb_DetectDevice(index, info);
        const DOV_DETECT_INFO& found = Shown(Failed(result) ? nullptr : info);
        TraceArguments("idx:%#x m:%s sn:%s\n", index, found.m, found.sn);
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_Open_Device(void* /*window*/, DOV_HANDLE* handle, char* model,
                                    char* identity, const char* wanted, const char* ini_path,
                                    uint16_t* version) {
    return Export(__func__, [&]() -> PublicCode {
        DOV_TRY(RequirePointers(1, handle, model, identity));
        DOV_TRY(RequirePointers(6, version));
        *version = OwnVersion().shortWord();
        *identity = '\0';

        OpenedReader opened;
        DOV_TRY(Dev_Open(wanted ? wanted : "", ini_path ? ini_path : "", opened));
        *handle = kDeviceHandle;
        CopyText(opened.model, model, DOV_MODEL_NAME_SIZE);
        CopyText(opened.identity, identity, DOV_IDENTITY_SIZE);
        return DOV_ERR_OK;
    });
}

DOV_RESULT DOV_CALL DOV_Close_Device(DOV_HANDLE) {
    return Export(__func__, [&] { return Dev_Close(); });
}

DOV_RESULT DOV_CALL DOV_Reset(DOV_HANDLE, uint8_t type) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Dev_ResetV3, Doc_ResetV2, type);
        TraceArguments("typ:%#x\n", type);
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_GetSerialNumber(DOV_HANDLE, char* serial) {
    return Export(__func__, [&] {
        const PublicCode result = OnEitherGeneration(Dev_GetSerialNumber, serial);
        TraceArguments("s/n: %s\n", ShownIf(!Failed(result), serial));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_Beep(DOV_HANDLE, uint8_t tone) {
    return Export(__func__, [&] { return ByGeneration(Dev_BeepV3, Dev_BeepV2, tone); });
}
