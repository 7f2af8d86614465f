#pragma once

#include <dov_usb.h>

#include "base/installation.h"

namespace dov::ds {

// dov_usb, loaded for as long as this object lives.
struct DeviceLibrary : BoundLibrary {
    DeviceLibrary() : BoundLibrary("dov_usb", IsRecentEnough, Module::ScanMachineDov) {}

    // 5.1.6 or later, counted as the library counts its own version word.
    static bool IsRecentEnough(const platform::FileVersion& version) {
        return version.major > 5 ||
               (version.major == 5 && version.minor * 10 + version.build >= 16);
    }

    DOV_BOUND(DOV_Close_Device);
    DOV_BOUND(DOV_ConvertImage);
    DOV_BOUND(DOV_DeleteDocImage);
    DOV_BOUND(DOV_DocFree);
    DOV_BOUND(DOV_ExportDocImage);
    DOV_BOUND(DOV_GetRegister_DecodeEx);
    DOV_BOUND(DOV_GetRegister_Document);
    DOV_BOUND(DOV_GetRegister_HWConfigEx);
    DOV_BOUND(DOV_GetRegister_Image);
    DOV_BOUND(DOV_GetRegister_Reader);
    DOV_BOUND(DOV_Open_Device);
    DOV_BOUND(DOV_ReceiveCodeline);
    DOV_BOUND(DOV_ReceiveDocImage);
    DOV_BOUND(DOV_ReceiveImage);
    DOV_BOUND(DOV_Reset);
    DOV_BOUND(DOV_SetRegister_DecodeEx);
    DOV_BOUND(DOV_SetRegister_General);
    DOV_BOUND(DOV_SetRegister_Image);
    DOV_BOUND(DOV_SingleDocHandle);
};

// The library serves one reader and does not look at the handle.
inline constexpr DOV_HANDLE kDevice = 0;

// Raises EXGEN_DEVERR unless the library's result is success.
inline void CheckDevice(DOV_RESULT result, int line = __builtin_LINE()) {
    if (result != DOV_ERR_OK)
        throw CExceptionGeneric(EXGEN_DEVERR, {Module::ScanMachineDov, line}, result);
}

} // namespace dov::ds
