/* The interface of SRBARCODE, the barcode decoder that the device library loads on first use. */
#pragma once

#include <stdint.h>

#ifdef _WIN32
#define SRB_CALL __cdecl
#define SRB_API
#else
#define SRB_CALL
#define SRB_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SRB_TYPE_ANY = 0, /* any of the three below */
    SRB_TYPE_EAN8 = 8,
    SRB_TYPE_2OF5_INTERLEAVED = 25,
    SRB_TYPE_CODE128 = 128
};

/* Reads one barcode of `type` from 8-bit grey `pixels`, laid out as in a BMP file: bottom row
 * first, each row padded to a multiple of four bytes. `flags` is 0.
 * Returns the number of characters written to `text`, or 0 or less when nothing was read or the
 * text is longer than `capacity`. The text is terminated only when there is room for that. */
SRB_API int32_t SRB_CALL SRBDecode(int32_t type, int32_t flags, int32_t dpi, int32_t width,
                                   int32_t height, const uint8_t* pixels, char* text,
                                   int32_t capacity);

#ifdef __cplusplus
}
#endif
