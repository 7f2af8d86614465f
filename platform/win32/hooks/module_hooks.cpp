#include "platform/module_hooks.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, void* reserved) {
    if (reason == DLL_PROCESS_ATTACH)
        return dov::platform::OnAttach() ? TRUE : FALSE;
    if (reason == DLL_PROCESS_DETACH)
        dov::platform::OnDetach(reserved != nullptr);
    return TRUE;
}
