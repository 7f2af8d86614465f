// An image library whose conversions fail with a code that dov_glib's do not give.
#include "platform/export.h"

#include <cstdint>

extern "C" DOV_MODULE_EXPORT int32_t DOV_ConvertImage(uint32_t, const void*, uint8_t, void*,
                                                      const char*, uint8_t) {
    return -11;
}
