// An image library whose conversions fail with a code that dov_glib's do not give.
#include "dov_glib.h"
#include "platform/export.h"

extern "C" DOV_MODULE_EXPORT int32_t GRLIB_CALL DOV_ConvertImage(uint32_t, const void*, uint8_t,
                                                                 void*, const char*, uint8_t) {
    return -11;
}
