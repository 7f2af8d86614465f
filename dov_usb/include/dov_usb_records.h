/* Records of the device library. Include dov_usb.h, not this file.
 *
 * All records have natural alignment and host byte order. Where one begins with `version`, the
 * caller sets it, also before a get. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#define DOV_CALLBACK __cdecl
#else
#define DOV_CALLBACK
#endif

/* ---- Register blocks ---- */

typedef struct DOV_REG_GENERAL_EX {
    uint32_t version; /* 1 */
    uint8_t en;       /* 0 or 1 */
    uint8_t wmod;     /* work mode: 0 to 6, or 'e' */
    int8_t dbfd;      /* double-feed detection: 0 to 3, 5 to 7 */
    uint8_t self;
    uint8_t bdg;  /* badge reading: 0 or 15 */
    uint8_t spkr; /* speaker: 0 or 1 */
    uint16_t dly; /* must be 0 below firmware level 125 */
} DOV_REG_GENERAL_EX;

typedef struct DOV_REG_FEEDER {
    uint32_t version; /* 1, or 2 with sel2 */
    uint8_t sel;      /* 0 to 3, 16 or 17 */
    uint8_t sel2;     /* must be 0 below firmware level 129 */
} DOV_REG_FEEDER;

/* The inkjet printers' print counters. */
typedef struct DOV_REG_COUNTER {
    uint32_t ink1, ink2, ink3;
} DOV_REG_COUNTER;

/* The image register's two windows, in units of 16 dots. */
typedef struct DOV_REG_WINDOWS {
    uint8_t x1, y1, w1, h1;
    uint8_t x2, y2, w2, h2;
} DOV_REG_WINDOWS;

/* The tail of the ImageEx functions. cb, fs and r act only under host image processing. */
typedef struct DOV_REG_IMAGE_EX {
    uint32_t version; /* 1 */
    uint32_t bf;      /* 0 or 1 */
    uint32_t cb;      /* clear the margins */
    uint32_t fs;      /* mirror rear images */
    uint32_t r;       /* rescale to the nominal resolution */
} DOV_REG_IMAGE_EX;

typedef struct DOV_REG_DECODE_EX {
    uint8_t mod; /* 1: the better of the magnetic and optical codelines; 2: both */
    uint8_t reserved1[3];
    uint8_t mtyp; /* magnetic font: 0 none, 1 CMC7, 2 E13B, 3 either */
    uint8_t mos;
    uint8_t mlen;
    uint8_t reserved7;
    uint8_t otyp; /* optical font code */
    uint8_t oos;  /* start of the optical zone, mm */
    uint8_t olen; /* its length, mm; 0 for the whole document */
    uint8_t reserved11;
    uint8_t brcd; /* older generation only */
    uint8_t reserved13[2];
    uint8_t oimg; /* optical reading from the image */
} DOV_REG_DECODE_EX;

/* What the reader is fitted with; 0 means absent. */
typedef struct DOV_REG_HWCONFIG_EX {
    uint16_t fwv, fwr;   /* system version: two characters each, the first in the low byte */
    uint16_t fwe1, fwe2; /* firmware version, likewise */
    uint8_t pock;        /* number of pockets */
    uint8_t dovf, dovr;  /* front and rear scanner units */
    uint8_t pcb;
    uint8_t micr; /* magnetic reader */
    uint8_t cfg1; /* bit 0: the host processes the images */
    uint8_t dbfd; /* double-feed sensor */
    uint8_t cr;   /* calibration line format */
    uint8_t ocr;  /* optical recognition: 1 on board, 3 on the host */
    uint8_t reserved17;
    uint8_t ofwv; /* recognition version, major, BCD */
    uint8_t reserved19;
    uint8_t ofwr; /* recognition version, minor, BCD */
    uint8_t shwv_major;
    uint8_t bdg; /* badge reader */
    uint8_t shwv_minor;
    uint8_t brcd;
    uint8_t sfwv_major;
    uint8_t cprc;
    uint8_t sfwv_minor;
    uint8_t ink1, ink2, ink3; /* inkjet printers */
    uint8_t nbt;              /* for DI_OPEN_PARAMS */
    uint8_t stp1, stp2, stp3;
    uint8_t mfs;
    uint8_t dovp; /* firmware level; 0 on the older generation */
    uint8_t adf;  /* feeder kind */
    uint8_t if_;  /* USB interface kind */
    uint8_t reserved39;
} DOV_REG_HWCONFIG_EX;

typedef struct DOV_REG_DOCUMENT_EX {
    uint32_t version; /* 1 or 20 */
    uint8_t id;       /* set by the caller */
    uint8_t stat;     /* 0 unknown, 1 in the path, 2 ejected, 3 no document, 255 fault */
    uint8_t dbfd;     /* 2: double feed */
    uint8_t clnst;    /* codeline: 0 none, 1 pending, 3 read, 5 with rejects, 7 empty */
    uint8_t inkst;
    uint8_t stpst;
    uint8_t dovst; /* images: 0 none, 1 pending, 2 ready */
    uint8_t pock;
    uint16_t w; /* scan lines */
    uint16_t h; /* samples in each */
    uint8_t unit;
    uint8_t form; /* 0 to 7; 0 below firmware level 128 */
} DOV_REG_DOCUMENT_EX;

typedef struct DOV_REG_SORTER_EX {
    uint8_t state[64]; /* 1 to 60: one for each pocket; 61 and 62: the sorter's own */
} DOV_REG_SORTER_EX;
typedef DOV_REG_SORTER_EX DOV_REG_SORTER;

typedef struct DOV_REG_SERIAL {
    uint8_t ena;   /* 0 closed, 1 open */
    uint32_t bdrt; /* baud rate */
    uint8_t par;   /* parity letter */
    uint8_t dat;   /* data bits */
    uint8_t stop;  /* stop bits */
} DOV_REG_SERIAL;

/* ---- Readers and their data ---- */

typedef struct DOV_DETECT_INFO {
    uint32_t version; /* 1 */
    char m[32];       /* model name */
    char sn[32];      /* serial number */
} DOV_DETECT_INFO;

/* The data argument of DOV_SendData for the DOV_DATA_*_BLOCK ids. */
typedef struct DOV_DATA_BLOCK {
    uint32_t length;
    const void* bytes;
} DOV_DATA_BLOCK;

typedef struct DOV_BADGE_TRACK {
    char text[512];
    uint32_t length;
} DOV_BADGE_TRACK;

typedef struct DOV_BADGE_DATA {
    DOV_BADGE_TRACK track[3];
} DOV_BADGE_DATA;

/* ---- Chained runs ---- */

typedef struct DOV_AUTO_DOCUMENT {
    uint32_t version;     /* 1 */
    const char* codeline; /* empty when there is none; valid during the callback */
} DOV_AUTO_DOCUMENT;

typedef struct DOV_AUTO_IMAGES {
    uint32_t version; /* 1 */
} DOV_AUTO_IMAGES;

/* The codeline callback's answer. */
typedef struct DOV_AUTO_PRINT {
    uint32_t version; /* 1 */
    char text[256];   /* the endorsement; empty for none */
    uint8_t pocket;   /* 255 for no choice */
    uint8_t reserved[3];
} DOV_AUTO_PRINT;

/* Called on the document's own thread; calls for different documents can overlap. */
typedef void(DOV_CALLBACK* DOV_CODELINE_CALLBACK)(DOV_AUTO_DOCUMENT* document,
                                                  DOV_AUTO_PRINT* print);
typedef void(DOV_CALLBACK* DOV_IMAGES_CALLBACK)(DOV_AUTO_IMAGES* images, DOV_AUTO_PRINT* print);

typedef struct DOV_AUTO_EX_OPTIONS {
    uint32_t version;        /* not read */
    uint32_t random_pockets; /* for test runs; work modes 4 and 6 */
    uint32_t pacing;         /* wait between documents; work modes 4 and 6 */
    uint32_t random_pacing;  /* wait a random part of pacing_ms */
    uint32_t pacing_ms;
    uint32_t micr_samples;             /* write each document's magnetic samples to a .dam file */
    DOV_CODELINE_CALLBACK on_codeline; /* or null */
    DOV_IMAGES_CALLBACK on_images;     /* or null */
} DOV_AUTO_EX_OPTIONS;

/* ---- Images processed on the host ---- */

/* What DOV_SaveDocImage gives in mode DOV_SAVE_INFO. */
typedef struct DOV_DOC_IMAGE_INFO {
    uint32_t width, height;
    uint32_t xdpi, ydpi;
    uint32_t rear; /* 1 for a rear side */
} DOV_DOC_IMAGE_INFO;

typedef struct DOV_DOC_PROCESS_PARAMS {
    uint32_t ver;        /* 1 */
    uint32_t typ;        /* convert to: 0 as it is, 1 black and white, 2 grey, 3 colour */
    uint32_t par;        /* threshold for typ 1 */
    uint32_t res;        /* rescale to this many dpi; 0 as it is */
    uint32_t flph, flpv; /* flip horizontally, vertically */
    int32_t rot;         /* degrees */
} DOV_DOC_PROCESS_PARAMS;

/* Where to read a codeline; on success, where it was found. */
typedef struct DOV_DOC_CODELINE_REQ {
    uint32_t ver;        /* 1 */
    uint32_t fon;        /* font mask */
    uint32_t org;        /* corner that the frame is measured from: 1, 2, 4, 8; 0 whole image */
    uint32_t x, y, w, h; /* mm */
    uint32_t ort;        /* orientation: 1, 2, 4, 8; 0 any */
} DOV_DOC_CODELINE_REQ;

/* The same for a barcode. */
typedef struct DOV_DOC_BARCODE_REQ {
    uint32_t ver;
    uint32_t typ; /* symbology mask; on success the one found */
    uint32_t org;
    uint32_t x, y, w, h;
    uint32_t ort;
} DOV_DOC_BARCODE_REQ;
