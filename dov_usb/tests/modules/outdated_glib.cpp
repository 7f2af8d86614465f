// An image library of version 3.8.2.9, the last that newer readers cannot work with.
#include "dov_glib.h"
#include "platform/export.h"

extern "C" {

DOV_MODULE_EXPORT int32_t GRLIB_CALL GRLIB_GetVersion(uint32_t* high, uint32_t* low) {
    *high = 0x00030008;
    *low = 0x00020009;
    return 0;
}

// Required of every image library; never called.
DOV_MODULE_EXPORT int32_t GRLIB_CALL DOV_ConvertImage(uint32_t, const void*, uint8_t, void*,
                                                      const char*, uint8_t) {
    return 0;
}
}
