/* What the DOV data source adds to TWAIN: its own capabilities and extended image information. */
#pragma once

#include "twain.h"

/* Capabilities */
#define CCAP_OPTICAL_CODELINE_SUPPORTED 0x8001  /* array of TW_INT16 fonts, read-only */
#define CCAP_MAGNETIC_CODELINE_SUPPORTED 0x8002 /* array of TW_INT16 fonts, read-only */
#define CCAP_ENABLE_OPTICAL_CODELINE 0x8003     /* array of TW_INT16 fonts */
#define CCAP_FRAME_OPTICAL_CODELINE 0x8004      /* TW_FRAME, from the right and bottom edges */
#define CCAP_ENABLE_MAGNETIC_CODELINE 0x8005    /* one TW_INT16 font */
#define CCAP_FRAME_BARCODE 0x8006               /* not offered */
#define CCAP_BARCODETYPES_FOR_FRAMES 0x8007     /* not offered */
#define CCAP_OUTPUTTRAY 0x8008                  /* TW_INT16 */
#define CCAP_IMAGEENABLED 0x8009                /* TW_BOOL */
#define CCAP_PRINTERSTRINGX 0x800a              /* TW_FIX32 */
#define CCAP_PRINTERSTRINGY 0x800b              /* TW_FIX32 */

/* Codeline fonts */
#define CTW_NONE (-1) /* no codeline of this kind is read */
#define CTW_OCRA 1
#define CTW_OCRB 2
#define CTW_OCRBALFANUM 3
#define CTW_CMC7 4
#define CTW_E13B 5
#define CTW_MICR 6 /* CMC7 or E13B, whichever the document bears */

/* CCAP_OUTPUTTRAY */
#define CTW_DOCWITHHELD 0
#define CTW_OUTPUTTRAY1 1

/* Extended image information, on the front side only. To get the second codeline of a kind, list
   its item twice in one request. */
#define CTWEI_OPTICAL_CODELINE_LENGTH 0x8001  /* TW_UINT32 */
#define CTWEI_OPTICAL_CODELINE_FONT 0x8002    /* TW_INT16 */
#define CTWEI_OPTICAL_CODELINE 0x8003         /* handle of a TW_STR255, which the caller frees */
#define CTWEI_OPTICAL_CODELINE_LEFT 0x8004    /* TW_FIX32 */
#define CTWEI_OPTICAL_CODELINE_TOP 0x8005     /* TW_FIX32 */
#define CTWEI_MAGNETIC_CODELINE_LENGTH 0x8006 /* TW_UINT32 */
#define CTWEI_MAGNETIC_CODELINE_FONT 0x8007   /* TW_INT16 */
#define CTWEI_MAGNETIC_CODELINE 0x8008        /* handle of a TW_STR255, which the caller frees */
