/* The interface of dov_img, the image-processing and recognition library that the device library,
 * the TWAIN data source and the Scanning API share. One instance serves a process, so an image may
 * be closed by another library than the one that opened it.
 *
 * Every record belongs to the caller, who zeroes it and then sets its layout number. Every function
 * returns DI_OK or a DI_ERR_* code, and may be called from any thread.
 *
 * Order of use: DI_Init for each engine; then, for each image, DI_Open, any of DI_GetInfo,
 * DI_Process, DI_ReadOcr, DI_ReadBarcode and DI_Save, and DI_Close; DI_Deinit last.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#define DI_CALL __stdcall
#define DI_API
#else
#define DI_CALL
#define DI_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An open image. 0 is no image. */
typedef uint32_t DI_HANDLE;

/* Results. Callers may rely on DI_OK and on the three missing-engine codes. */
enum {
    DI_OK = 0,
    DI_ERR_ARGUMENT = 1,
    DI_ERR_LAYOUT = 2,
    DI_ERR_HANDLE = 3,
    DI_ERR_MEMORY = 4,
    DI_ERR_BITMAP = 5,
    DI_ERR_BUFFER_TOO_SMALL = 6,
    DI_ERR_FILE = 7,
    DI_ERR_PROCESSING = 8,
    DI_ERR_OCR_A_MISSING = 701,
    DI_ERR_BARCODE_MISSING = 801,
    DI_ERR_OCR_B_MISSING = 901,
    DI_ERR_OCR_C_MISSING = 1001
};

/* Layout numbers, the first field of each record. */
enum {
    DI_INIT_LAYOUT = 1,
    DI_OPEN_LAYOUT = 2,
    DI_INFO_LAYOUT_2 = 2, /* ends before `bitmapHeader` */
    DI_INFO_LAYOUT = 3,
    DI_PROCESS_LAYOUT = 2,
    DI_SAVE_LAYOUT = 1,
    DI_OCR_LAYOUT = 1,
    DI_BARCODE_LAYOUT = 1,
    DI_RESULT_LAYOUT = 1
};

/* DI_INIT_PARAMS.engines, a mask. */
enum { DI_ENGINE_OCR_A = 1, DI_ENGINE_BARCODE = 2, DI_ENGINE_OCR_B = 4, DI_ENGINE_OCR_C = 8 };

/* DI_OPEN_PARAMS.source */
enum { DI_SOURCE_EMPTY = 1, DI_SOURCE_BMP = 3, DI_SOURCE_IMAGE = 4 };

/* DI_OPEN_PARAMS.bitsCode and DI_PROCESS_PARAMS.conversion */
enum { DI_DEPTH_KEEP = 0, DI_DEPTH_BILEVEL = 1, DI_DEPTH_GREY = 2, DI_DEPTH_COLOUR = 3 };

/* DI_IMAGE_INFO.items, a mask. */
enum {
    DI_ITEM_SIZE = 0x01,
    DI_ITEM_DEPTH = 0x02,
    DI_ITEM_RESOLUTION = 0x04,
    DI_ITEM_LAYOUT = 0x08,
    DI_ITEM_SKEW = 0x20,
    DI_ITEM_SETTINGS = 0x40
};

/* DI_PROCESS_PARAMS.crop, a mask. */
enum {
    DI_CROP_NONE = 0,
    DI_CROP_BORDER = 1,      /* cut the background away from around the document */
    DI_CROP_AFTER_DESKEW = 2 /* cut away the background that straightening uncovers */
};

/* DI_PROCESS_PARAMS.flips, a mask. */
enum { DI_FLIP_NONE = 0, DI_FLIP_HORIZONTAL = 1, DI_FLIP_VERTICAL = 2 };

/* What every caller passes in DI_PROCESS_PARAMS.deskewParameter. */
enum { DI_DESKEW_PARAMETER = 3 };

/* DI_SAVE_PARAMS.format, .option for TIFF, and .destination */
enum { DI_FORMAT_BMP = 1, DI_FORMAT_JPEG = 2, DI_FORMAT_TIFF = 3 };
enum { DI_TIFF_GROUP3 = 1, DI_TIFF_GROUP4 = 2, DI_TIFF_LOSSLESS = 3 };
enum { DI_TO_FILE = 1, DI_TO_MEMORY = 2 };

/* DI_SAVE_PARAMS.size of a caller that vouches for its buffer. */
#define DI_SIZE_UNCHECKED UINT32_MAX

/* DI_OCR_PARAMS.engine and DI_BARCODE_PARAMS.engine */
enum { DI_OCR_ENGINE_A = 1, DI_OCR_ENGINE_B = 2, DI_OCR_ENGINE_C = 3 };
enum { DI_BARCODE_ENGINE = 1 };

/* The corner of the image from which a frame is measured, inwards. */
enum {
    DI_CORNER_NONE = 0, /* the whole image */
    DI_CORNER_TOP_LEFT = 1,
    DI_CORNER_TOP_RIGHT = 2,
    DI_CORNER_BOTTOM_RIGHT = 3,
    DI_CORNER_BOTTOM_LEFT = 4
};

/* The direction in which a line reads. */
enum {
    DI_ORIENTATION_ANY = 0,
    DI_ORIENTATION_LEFT_TO_RIGHT = 1,
    DI_ORIENTATION_SENSOR_ACROSS = 2, /* along the rows of an image that may still be mirrored */
    DI_ORIENTATION_RIGHT_TO_LEFT = 4, /* upside down */
    DI_ORIENTATION_SENSOR_DOWN = 5,   /* down the columns of an image that may still be mirrored */
    DI_ORIENTATION_BOTTOM_TO_TOP = 6,
    DI_ORIENTATION_TOP_TO_BOTTOM = 7
};

/* Codeline fonts, a mask. */
enum {
    DI_FONT_OCRA = 0x01,
    DI_FONT_OCRB = 0x02,
    DI_FONT_E13B = 0x04,
    DI_FONT_OCRB_ALPHA = 0x08,
    DI_FONT_CMC7 = 0x10,
    DI_FONT_OCRA_ALPHA = 0x20
};

/* Barcode symbologies, a mask. */
enum {
    DI_BARCODE_CODABAR = 0x00001,
    DI_BARCODE_CODE128 = 0x00002,
    DI_BARCODE_SHORTCODE128 = 0x00004,
    DI_BARCODE_2OF5 = 0x00008,
    DI_BARCODE_2OF5_INTERLEAVED = 0x00010,
    DI_BARCODE_3OF9 = 0x00020,
    DI_BARCODE_3OF9_EXTENDED = 0x00040,
    DI_BARCODE_CODE93 = 0x00080,
    DI_BARCODE_EAN8 = 0x00100,
    DI_BARCODE_EAN13 = 0x00200,
    DI_BARCODE_PATCHCODE = 0x00400,
    DI_BARCODE_UPCA = 0x00800,
    DI_BARCODE_UPCE = 0x01000,
    DI_BARCODE_DATAMATRIX = 0x10000,
    DI_BARCODE_DATABAR = 0x20000,
    DI_BARCODE_MICROPDF417 = 0x40000,
    DI_BARCODE_PDF417 = 0x80000
};

enum { DI_TEXT_SIZE = 1024 };

#pragma pack(push, 4)

/* Pixels from the top left corner; `right` and `bottom` lie just outside. */
typedef struct DI_RECT {
    int32_t left, top, right, bottom;
} DI_RECT;

/* Pixels from a corner (DI_CORNER_*) to the nearest edges of the frame, and the frame's size. */
typedef struct DI_FRAME {
    int32_t x, y, width, height;
} DI_FRAME;

/* Kept with an image from DI_Open on, and given back by DI_GetInfo. */
typedef struct DI_IMAGE_SETTINGS {
    uint32_t profile; /* 1 for an image straight from a reader's sensor */
    uint32_t reserved1;
    uint32_t vertical; /* not 0: the document stands upright as it is, whatever its shape */
    uint8_t reserved2[1016];
} DI_IMAGE_SETTINGS;

typedef struct DI_INIT_PARAMS {
    uint32_t layout;
    uint32_t engines;       /* DI_ENGINE_*; 0 starts image processing alone */
    const char* fontFile;   /* engine A */
    const char* fontFolder; /* engine C; ends with a separator */
} DI_INIT_PARAMS;

typedef struct DI_OPEN_PARAMS {
    uint32_t layout;
    uint32_t source; /* DI_SOURCE_* */
    uint32_t reserved1;
    /* DI_SOURCE_EMPTY: a black image, filled through DI_IMAGE_INFO.pixels. */
    int32_t width;
    int32_t height;
    uint32_t bits; /* 1, 8 or 24 */
    double xDpi;
    double yDpi;
    /* DI_SOURCE_BMP: a whole BMP file in memory, which is copied. */
    const void* bmp;
    /* DI_SOURCE_IMAGE: a copy of `frame` of another image; all zero for the whole of it. */
    DI_HANDLE sourceImage;
    DI_RECT frame;
    uint32_t bitsCode; /* DI_DEPTH_* of the copy */
    uint8_t reserved2[36];
    DI_IMAGE_SETTINGS settings;
    uint32_t nbt; /* the reader's background threshold: brighter is paper. 0 for the default */
} DI_OPEN_PARAMS;

/* The addresses stay valid until the image is processed or closed. */
typedef struct DI_IMAGE_INFO {
    uint32_t layout;
    uint32_t items; /* DI_ITEM_*: what to fill in */
    /* DI_ITEM_SIZE */
    int32_t width;
    int32_t height;
    /* DI_ITEM_DEPTH: 1 (0 is black), 8 (grey) or 24 (blue, green, red) */
    uint32_t bits;
    /* DI_ITEM_RESOLUTION */
    double xDpi;
    double yDpi;
    /* DI_ITEM_LAYOUT: a device-independent bitmap, bottom row first */
    uint32_t bytesPerRow;
    uint8_t* pixels;
    uint32_t packedSize; /* header, colour table and pixels */
    uint32_t reserved1;
    /* DI_ITEM_SKEW: hundredths of a degree by which the document leans clockwise */
    int32_t skew;
    /* DI_ITEM_SETTINGS */
    DI_IMAGE_SETTINGS settings;
    uint32_t reserved2;
    /* DI_ITEM_LAYOUT, from layout 3 */
    void* bitmapHeader; /* the 40-byte information header */
    void* colourTable;  /* NULL for 24 bits */
} DI_IMAGE_INFO;

/* A field left 0 asks for nothing. The steps run in this order: margins, crop and deskew, scale,
 * flips, rotation, brightness and contrast, conversion. */
typedef struct DI_PROCESS_PARAMS {
    uint32_t layout;
    DI_RECT margins;     /* what lies outside becomes background; ignored when empty or inverted */
    uint32_t crop;       /* DI_CROP_* */
    uint32_t conversion; /* DI_DEPTH_* */
    uint32_t threshold;  /* DI_DEPTH_BILEVEL: darker than this is black */
    double xScale;       /* percent; the resolution follows */
    double yScale;
    uint32_t flips;     /* DI_FLIP_* */
    int32_t rotation;   /* degrees clockwise */
    uint32_t deskew;    /* not 0: straighten the document */
    int32_t brightness; /* -100 to 100 */
    int32_t contrast;   /* -100 to 100 */
    uint8_t reserved[1028];
    uint32_t deskewParameter;
} DI_PROCESS_PARAMS;

typedef struct DI_SAVE_PARAMS {
    uint32_t layout;
    uint32_t format;      /* DI_FORMAT_* */
    uint32_t option;      /* JPEG: quality, 0 to 100. TIFF: DI_TIFF_* */
    uint32_t destination; /* DI_TO_* */
    const char* path;
    void* buffer;
    uint32_t size;       /* memory. In: the buffer's size. Out: the bytes written, or needed */
    uint32_t bitmapOnly; /* BMP: not 0 leaves the 14-byte file header out */
} DI_SAVE_PARAMS;

typedef struct DI_OCR_PARAMS {
    uint32_t layout;
    uint32_t engine; /* DI_OCR_ENGINE_* */
    uint32_t corner; /* DI_CORNER_* */
    DI_FRAME frame;  /* clipped to the image */
    uint32_t noCrop; /* not 0: the image still has its border; measure from the document's corner */
    uint32_t fonts;  /* DI_FONT_* */
    uint8_t reserved[252];
    uint32_t orientation; /* DI_ORIENTATION_* */
    uint32_t tuning;      /* the engine's own; callers pass 15 or 30 */
} DI_OCR_PARAMS;

typedef struct DI_BARCODE_PARAMS {
    uint32_t layout;
    uint32_t engine; /* DI_BARCODE_ENGINE */
    uint32_t corner;
    DI_FRAME frame;
    uint32_t noCrop;
    uint32_t symbologies; /* DI_BARCODE_* */
    uint8_t reserved1[252];
    uint32_t orientation;
    uint8_t reserved2[128];
} DI_BARCODE_PARAMS;

typedef struct DI_READ_RESULT {
    uint32_t layout;         /* set by the caller */
    char text[DI_TEXT_SIZE]; /* zero-terminated; "?" stands for a character that was not read */
    uint32_t kind;           /* the one DI_FONT_* or DI_BARCODE_* bit found */
    uint32_t corner;         /* from which `frame` is measured */
    DI_FRAME frame;          /* where the text was found */
    uint32_t orientation;
} DI_READ_RESULT;

#pragma pack(pop)

/* Starts the engines named. May be called again, for further engines or by another library.
 * DI_ERR_BARCODE_MISSING, DI_ERR_OCR_B_MISSING, DI_ERR_OCR_C_MISSING: that engine is not there. */
DI_API int32_t DI_CALL DI_Init(const DI_INIT_PARAMS* params);

/* Ends the caller's use of the library. */
DI_API int32_t DI_CALL DI_Deinit(void);

/* Gives major * 65536 + minor. */
DI_API int32_t DI_CALL DI_GetVersion(uint32_t* version);

/* Opens an image, which its holder closes with DI_Close. */
DI_API int32_t DI_CALL DI_Open(DI_HANDLE* image, const DI_OPEN_PARAMS* params);
DI_API int32_t DI_CALL DI_Close(DI_HANDLE image);

/* Fills in the items that `info->items` names. */
DI_API int32_t DI_CALL DI_GetInfo(DI_HANDLE image, DI_IMAGE_INFO* info);

/* Changes the image. A failure leaves it as it was. */
DI_API int32_t DI_CALL DI_Process(DI_HANDLE image, const DI_PROCESS_PARAMS* params);

/* Writes the image to a file or to memory. The image itself does not change. */
DI_API int32_t DI_CALL DI_Save(DI_HANDLE image, DI_SAVE_PARAMS* params);

/* Read a codeline, or barcodes, in a frame. `count` passes the length of `results` in and the
 * number found out. Finding nothing is no failure: the count is 0 and the first result is empty. */
DI_API int32_t DI_CALL DI_ReadOcr(DI_HANDLE image, DI_READ_RESULT* results, int32_t* count,
                                  const DI_OCR_PARAMS* params);
DI_API int32_t DI_CALL DI_ReadBarcode(DI_HANDLE image, DI_READ_RESULT* results, int32_t* count,
                                      const DI_BARCODE_PARAMS* params);

#ifdef __cplusplus
}

/* The library is not built with this code, so its 32-bit layouts are fixed. */
#if UINTPTR_MAX == UINT32_MAX
#define DI_FIELD_AT(record, field, offset) static_assert(offsetof(record, field) == (offset))
static_assert(sizeof(DI_IMAGE_SETTINGS) == 1028);

static_assert(sizeof(DI_INIT_PARAMS) == 16);
DI_FIELD_AT(DI_INIT_PARAMS, engines, 4);
DI_FIELD_AT(DI_INIT_PARAMS, fontFile, 8);
DI_FIELD_AT(DI_INIT_PARAMS, fontFolder, 12);

static_assert(sizeof(DI_OPEN_PARAMS) == 1136);
DI_FIELD_AT(DI_OPEN_PARAMS, source, 4);
DI_FIELD_AT(DI_OPEN_PARAMS, width, 12);
DI_FIELD_AT(DI_OPEN_PARAMS, height, 16);
DI_FIELD_AT(DI_OPEN_PARAMS, bits, 20);
DI_FIELD_AT(DI_OPEN_PARAMS, xDpi, 24);
DI_FIELD_AT(DI_OPEN_PARAMS, yDpi, 32);
DI_FIELD_AT(DI_OPEN_PARAMS, bmp, 40);
DI_FIELD_AT(DI_OPEN_PARAMS, sourceImage, 44);
DI_FIELD_AT(DI_OPEN_PARAMS, frame, 48);
DI_FIELD_AT(DI_OPEN_PARAMS, bitsCode, 64);
DI_FIELD_AT(DI_OPEN_PARAMS, settings, 104);
DI_FIELD_AT(DI_OPEN_PARAMS, nbt, 1132);

static_assert(sizeof(DI_IMAGE_INFO) == 1096);
DI_FIELD_AT(DI_IMAGE_INFO, items, 4);
DI_FIELD_AT(DI_IMAGE_INFO, width, 8);
DI_FIELD_AT(DI_IMAGE_INFO, height, 12);
DI_FIELD_AT(DI_IMAGE_INFO, bits, 16);
DI_FIELD_AT(DI_IMAGE_INFO, xDpi, 20);
DI_FIELD_AT(DI_IMAGE_INFO, yDpi, 28);
DI_FIELD_AT(DI_IMAGE_INFO, bytesPerRow, 36);
DI_FIELD_AT(DI_IMAGE_INFO, pixels, 40);
DI_FIELD_AT(DI_IMAGE_INFO, packedSize, 44);
DI_FIELD_AT(DI_IMAGE_INFO, skew, 52);
DI_FIELD_AT(DI_IMAGE_INFO, settings, 56);
DI_FIELD_AT(DI_IMAGE_INFO, settings.vertical, 64);
DI_FIELD_AT(DI_IMAGE_INFO, bitmapHeader, 1088);
DI_FIELD_AT(DI_IMAGE_INFO, colourTable, 1092);

static_assert(sizeof(DI_PROCESS_PARAMS) == 1100);
DI_FIELD_AT(DI_PROCESS_PARAMS, margins, 4);
DI_FIELD_AT(DI_PROCESS_PARAMS, crop, 20);
DI_FIELD_AT(DI_PROCESS_PARAMS, conversion, 24);
DI_FIELD_AT(DI_PROCESS_PARAMS, threshold, 28);
DI_FIELD_AT(DI_PROCESS_PARAMS, xScale, 32);
DI_FIELD_AT(DI_PROCESS_PARAMS, yScale, 40);
DI_FIELD_AT(DI_PROCESS_PARAMS, flips, 48);
DI_FIELD_AT(DI_PROCESS_PARAMS, rotation, 52);
DI_FIELD_AT(DI_PROCESS_PARAMS, deskew, 56);
DI_FIELD_AT(DI_PROCESS_PARAMS, brightness, 60);
DI_FIELD_AT(DI_PROCESS_PARAMS, contrast, 64);
DI_FIELD_AT(DI_PROCESS_PARAMS, deskewParameter, 1096);

static_assert(sizeof(DI_SAVE_PARAMS) == 32);
DI_FIELD_AT(DI_SAVE_PARAMS, format, 4);
DI_FIELD_AT(DI_SAVE_PARAMS, option, 8);
DI_FIELD_AT(DI_SAVE_PARAMS, destination, 12);
DI_FIELD_AT(DI_SAVE_PARAMS, path, 16);
DI_FIELD_AT(DI_SAVE_PARAMS, buffer, 20);
DI_FIELD_AT(DI_SAVE_PARAMS, size, 24);
DI_FIELD_AT(DI_SAVE_PARAMS, bitmapOnly, 28);

static_assert(sizeof(DI_OCR_PARAMS) == 296);
DI_FIELD_AT(DI_OCR_PARAMS, engine, 4);
DI_FIELD_AT(DI_OCR_PARAMS, corner, 8);
DI_FIELD_AT(DI_OCR_PARAMS, frame, 12);
DI_FIELD_AT(DI_OCR_PARAMS, noCrop, 28);
DI_FIELD_AT(DI_OCR_PARAMS, fonts, 32);
DI_FIELD_AT(DI_OCR_PARAMS, orientation, 288);
DI_FIELD_AT(DI_OCR_PARAMS, tuning, 292);

static_assert(sizeof(DI_BARCODE_PARAMS) == 420);
DI_FIELD_AT(DI_BARCODE_PARAMS, engine, 4);
DI_FIELD_AT(DI_BARCODE_PARAMS, corner, 8);
DI_FIELD_AT(DI_BARCODE_PARAMS, frame, 12);
DI_FIELD_AT(DI_BARCODE_PARAMS, noCrop, 28);
DI_FIELD_AT(DI_BARCODE_PARAMS, symbologies, 32);
DI_FIELD_AT(DI_BARCODE_PARAMS, orientation, 288);

static_assert(sizeof(DI_READ_RESULT) == 1056);
DI_FIELD_AT(DI_READ_RESULT, text, 4);
DI_FIELD_AT(DI_READ_RESULT, kind, 1028);
DI_FIELD_AT(DI_READ_RESULT, corner, 1032);
DI_FIELD_AT(DI_READ_RESULT, frame, 1036);
DI_FIELD_AT(DI_READ_RESULT, orientation, 1052);
#undef DI_FIELD_AT
#endif
#endif
