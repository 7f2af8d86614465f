// An image library of version 3.8.2.9, the last that newer readers cannot work with.
#include "platform/export.h"

#include <cstdint>

extern "C" {

DOV_MODULE_EXPORT int32_t GRLIB_GetVersion(uint32_t* high, uint32_t* low) {
    *high = 0x00030008;
    *low = 0x00020009;
    return 0;
}

// Required of every image library; never called.
DOV_MODULE_EXPORT void DOV_ConvertImage() {}
}
