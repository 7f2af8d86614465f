/* dov_glib, the image library: turns the readers' raw images (QR, QO, QC) into bitmaps, and reads
 * and writes BMP, JPEG and bilevel TIFF files. There are three ways in:
 *
 *   DOV_ConvertImage   a raw image straight to a file, or to a BMP in memory;
 *   GRLIB_*            images behind handles;
 *   VBGL_*             one image without a handle, and file-to-file merging and splitting.
 *
 * Results. 0 is success unless a function returns a handle. Nothing is thrown, printed or logged.
 *
 * Threads. GRLIB_* functions that take or return a handle or a matrix may be called from any
 * thread. They take turns, and give GRLIB_ERR_TIMEOUT, having changed nothing, after waiting 10 s
 * for theirs. VBGL_* functions are for single-threaded callers.
 *
 * Every function that takes a handle gives GRLIB_ERR_BAD_HANDLE when the handle is not live or, if
 * it needs an image, when the handle has none; and GRLIB_ERR_NO_MEMORY when memory runs out.
 *
 * Four habits are kept on purpose, because stored files and callers may rely on them:
 *   - Loading a file, saving and GRLIB_MakeDDBitMap align the image's width by DROPPING its
 *     rightmost pixels: down to a multiple of 4, or of 32 in a 1-bit image. An image cut to
 *     width 0 cannot be saved (GRLIB_ERR_BAD_FORMAT).
 *   - A BMP is written with pixels per metre of truncate(dpi / 25.4 * 1000) + 2. Loading takes
 *     pixels per metre to the nearest dpi, which gives the same dpi back.
 *   - The gap and the margin of a merge are white in grey and colour, but black at 1 bit.
 *   - A TIFF file loads only when it has a FillOrder tag.
 */
#ifndef DOV_GLIB_H
#define DOV_GLIB_H

#include <stdint.h>

#ifdef _WIN32
#define GRLIB_CALL __stdcall
#define GRLIB_CDECL __cdecl
#define GRLIB_API
#else
#define GRLIB_CALL
#define GRLIB_CDECL
#define GRLIB_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the GRLIB_* and VBGL_* functions. */
enum {
    GRLIB_OK = 0,
    GRLIB_ERR_NO_MEMORY = -10,   /* no free handle, or an allocation failed */
    GRLIB_ERR_BAD_HANDLE = -11,  /* no such handle or image, a bad raw header, unlike images */
    GRLIB_ERR_BAD_FORMAT = -12,  /* a depth, size or sample layout that the operation cannot take */
    GRLIB_ERR_BAD_KIND = -14,    /* a flip, rotation or file type that the image cannot take */
    GRLIB_ERR_OPEN = -15,        /* the file cannot be opened or created */
    GRLIB_ERR_READ = -16,        /* the file is cut short or damaged */
    GRLIB_ERR_WRITE = -17,       /* a write failed, or a JPEG file cannot be created */
    GRLIB_ERR_NULL_ARG = -18,    /* a required pointer is NULL */
    GRLIB_ERR_BAD_MAGIC = -19,   /* an unknown kind of file or container */
    GRLIB_ERR_LOADED = -20,      /* VBGL_LoadBitMap while an image is loaded */
    GRLIB_ERR_TIMEOUT = -30,     /* another thread kept the library for too long */
    GRLIB_ERR_BAD_PARAMS = -100, /* GRLIB_PARAMS with a size other than 8 or a quality above 100 */
    GRLIB_ERR_NULL_PARAMS = 100, /* no GRLIB_PARAMS */
    GRLIB_ERR_BAD_SOURCE = 107   /* an unknown source kind */
};

/* Results of DOV_ConvertImage. */
enum {
    DOV_CONV_ERR_NULL_INPUT = 101, /* no raw image */
    DOV_CONV_ERR_BAD_TYPE = 102,   /* a file type outside 2 to 7 */
    DOV_CONV_ERR_NO_BUFFER = 103,  /* into memory, without a buffer */
    DOV_CONV_ERR_NO_FILE = 104,    /* into a file, without a path; or JPEG or TIFF into memory */
    DOV_CONV_ERR_BAD_FLAG = 105,   /* toMemory is neither 0 nor 1 */
    DOV_CONV_ERR_WRITE = 1010,     /* writing the file failed */
    DOV_CONV_ERR_FAILED = 1012     /* anything else: a bad image, no memory, a wait of over 30 s */
};

/* Where an image came from. */
enum {
    GRLIB_TYPE_QR_GREY = 1,
    GRLIB_TYPE_BMP = 2, /* with the grey ramp as its palette */
    GRLIB_TYPE_JPEG_GREY = 4,
    GRLIB_TYPE_TIFF = 8,
    GRLIB_TYPE_BMP_COLOR = 12, /* 24 bits, or any other palette */
    GRLIB_TYPE_JPEG_COLOR = 14,
    GRLIB_TYPE_QO_GREY = 15,
    GRLIB_TYPE_QR_COLOR = 16 /* colour QO as well */
};

typedef int32_t GRLIB_FILE_TYPE;
enum {
    GRLIB_FILE_AS_LOADED = 0,     /* VBGL_SaveBitMap only: the image's GRLIB_TYPE_* code */
    GRLIB_FILE_BMP = 2,           /* 1, 8 or 24 bits */
    GRLIB_FILE_BMP_ALT = 3,       /* DOV_ConvertImage only: as GRLIB_FILE_BMP */
    GRLIB_FILE_JPEG = 4,          /* 8 or 24 bits */
    GRLIB_FILE_JPEG_ALT = 5,      /* DOV_ConvertImage only: as GRLIB_FILE_JPEG */
    GRLIB_FILE_TIFF_G3 = 6,       /* CCITT group 3; a grey image is thresholded */
    GRLIB_FILE_TIFF_G4 = 7,       /* CCITT group 4; a grey image is thresholded */
    GRLIB_FILE_TIFF_G4_AS_IS = 8, /* CCITT group 4; 1-bit images only */
    GRLIB_FILE_BMP_BILEVEL = 10   /* VBGL_SaveBitMap only: 1-bit BMP; grey is thresholded */
};

enum { GRLIB_FLIP_MIRROR = 1, GRLIB_FLIP_UPSIDE_DOWN = 2 };
enum { GRLIB_ROTATE_CLOCKWISE = 1, GRLIB_ROTATE_HALF = 2, GRLIB_ROTATE_COUNTERCLOCKWISE = 4 };
enum { GRLIB_SOURCE_FILE = 1, GRLIB_SOURCE_QR_BUFFER = 2 };

/* 1 to 255. A handle belongs to the caller until GRLIB_DestroyBitMapInfo. */
typedef int32_t GRLIB_HANDLE;

typedef struct GRLIB_PARAMS {
    int32_t size;        /* sizeof(GRLIB_PARAMS), which is 8 */
    uint8_t jpegQuality; /* what each new image starts with: at most 100, at first 60 */
    uint8_t callerByte;  /* kept for the caller, as the spare bytes are */
    uint8_t spare[2];
} GRLIB_PARAMS;

/* The colour correction of QR images, in row order:
 * channel k = the sum over j of m[3 * k + j] * raw channel j. */
typedef struct GRLIB_COLOR_COEFF {
    double m[9];
} GRLIB_COLOR_COEFF;

/* An image for the image-quality function. The pixels follow this header at once: rows from the
 * top, without padding, grey or red, green, blue. */
typedef struct GRLIB_IQA_BUFFER {
    int32_t width;
    int32_t height;
    uint16_t bitsPerPixel; /* 8 or 24 */
    uint16_t unused;
    uint32_t reserved[2]; /* 0 */
} GRLIB_IQA_BUFFER;

/* One of the two is NULL, and the other is freed when the function returns. It runs on the decoding
 * thread and must not call this library. Non-zero means accepted; the library ignores that. */
typedef int32_t(GRLIB_CDECL* GRLIB_IQA_MEM_FUNC)(GRLIB_IQA_BUFFER* front, GRLIB_IQA_BUFFER* rear);
typedef int32_t(GRLIB_CDECL* GRLIB_IQA_FUNC)(const char* frontPath, const char* rearPath);
typedef int32_t(GRLIB_CALL* GRLIB_CONVERT_IMAGE_FUNC)(uint32_t device, const void* image,
                                                      uint8_t fileType, void* memory,
                                                      const char* path, uint8_t toMemory);

/* ---- Conversion ---- */

/* Decodes a QO, QC or (any other beginning) QR image, which must be as long as its header says.
 * toMemory 0 writes the file `path` of fileType 2 to 7. toMemory 1 writes a BMP, exactly as its
 * file would be, into `memory`, which must hold 1078 bytes plus one byte (three in colour) for each
 * pixel. `device` is not used. Any thread; waits up to 30 s for its turn. Returns 0 or
 * DOV_CONV_ERR_*.
 *
 * A buffer that begins "BM" goes to the imported converter instead, whose result is returned;
 * GRLIB_ERR_BAD_HANDLE when there is none.
 *
 * The device library exports a function of the same name and type: a program that links both
 * gets the one that it names first. */
GRLIB_API int32_t GRLIB_CALL DOV_ConvertImage(uint32_t device, const void* image, uint8_t fileType,
                                              void* memory, const char* path, uint8_t toMemory);

/* ---- The library as a whole. These never wait for their turn. ---- */

/* major * 65536 + minor, and third * 65536 + fourth part. Either pointer may be NULL. Always 0. */
GRLIB_API int32_t GRLIB_CALL GRLIB_GetVersion(uint32_t* high, uint32_t* low);

/* Set params->size before either call. GRLIB_ERR_NULL_PARAMS, GRLIB_ERR_BAD_PARAMS. */
GRLIB_API int32_t GRLIB_CALL GRLIB_GetParams(GRLIB_PARAMS* params);
GRLIB_API int32_t GRLIB_CALL GRLIB_SetParams(const GRLIB_PARAMS* params);

/* `function` sees every front or rear image that is decoded from a raw one; NULL ends that.
 * Always 0. */
GRLIB_API int32_t GRLIB_CALL GRLIB_ImportRmsIqaMemFunc(GRLIB_IQA_MEM_FUNC function);
/* Accepts `function`, which is never called. Always 0. */
GRLIB_API int32_t GRLIB_CALL GRLIB_ImportRmsIqaFunc(GRLIB_IQA_FUNC function);
/* `function` receives the bitmaps that are given to DOV_ConvertImage. Always 0. */
GRLIB_API int32_t GRLIB_CALL GRLIB_ImportDovConvertImageFunc(GRLIB_CONVERT_IMAGE_FUNC function);

/* ---- Images behind handles ---- */

/* Returns the lowest free handle, as yet without an image, or GRLIB_ERR_NO_MEMORY. */
GRLIB_API GRLIB_HANDLE GRLIB_CALL GRLIB_CreateBitMapInfo(void);
GRLIB_API int32_t GRLIB_CALL GRLIB_DestroyBitMapInfo(GRLIB_HANDLE handle);
/* Returns a new handle with the same image and settings, or an error. */
GRLIB_API GRLIB_HANDLE GRLIB_CALL GRLIB_CopyBitMap(GRLIB_HANDLE handle);

/* Replaces the image with a QR image, which must be as long as its header says. A buffer that does
 * not begin "QR" gives GRLIB_ERR_BAD_HANDLE and changes nothing; any later failure leaves no image.
 */
GRLIB_API int32_t GRLIB_CALL GRLIB_ConvertQRtoBitMap(GRLIB_HANDLE handle, const void* qrImage);
/* Replaces the image with a file's: BMP (uncompressed; 1, 8 or 24 bits), JPEG (JFIF), bilevel TIFF,
 * QR, QO or QC, told apart by content. The file is opened for reading only. A TIFF is turned
 * upright as its Orientation says. A resolution in metric units becomes the nearest dpi; a file
 * that gives none, or only the shape of a pixel, gives 0 dpi. A failure leaves no image.
 * GRLIB_ERR_OPEN when the file cannot be opened, GRLIB_ERR_READ when it is cut short or damaged
 * (any warning of libjpeg's that a pixel may depend on, and a TIFF directory that libtiff has to
 * mend, included), GRLIB_ERR_BAD_MAGIC, GRLIB_ERR_BAD_FORMAT (also for a TIFF palette that is not
 * black and white, a photometric that cannot be shown the right way round, and an image left 0
 * pixels wide or high by the width alignment); DOV_CONV_ERR_FAILED for a bad image inside a QC
 * file.
 */
GRLIB_API int32_t GRLIB_CALL GRLIB_LoadBitMap(GRLIB_HANDLE handle, const char* path);

/* Creates or replaces a file of type 2, 4, 6, 7 or 8; after a failed write the part written stays.
 * GRLIB_ERR_BAD_KIND for another type or a colour image as TIFF, GRLIB_ERR_BAD_FORMAT for a depth
 * that the type cannot hold, GRLIB_ERR_OPEN, GRLIB_ERR_WRITE. */
GRLIB_API int32_t GRLIB_CALL GRLIB_SaveBitMap(GRLIB_HANDLE handle, GRLIB_FILE_TYPE fileType,
                                              const char* path);
/* Writes a BMP, exactly as its file would be, into a buffer of 1078 bytes plus the image size. */
GRLIB_API int32_t GRLIB_CALL GRLIB_SaveBitMapToMem(GRLIB_HANDLE handle, void* memory);
/* The quality of this image's JPEG files; below 10 counts as 10, above 100 as 100. `second` has no
 * effect. */
GRLIB_API int32_t GRLIB_CALL GRLIB_SetJpgQuality(GRLIB_HANDLE handle, uint8_t quality,
                                                 uint8_t second);

/* Outputs are 0 after a failure, and any may be NULL. imageSize is the bytes of all rows. */
GRLIB_API int32_t GRLIB_CALL GRLIB_GetBitMapDimension(GRLIB_HANDLE handle, int32_t* width,
                                                      int32_t* height, int32_t* bitsPerPixel,
                                                      int32_t* imageSize);
GRLIB_API int32_t GRLIB_CALL GRLIB_GetDpiResolution(GRLIB_HANDLE handle, int32_t* dpiX,
                                                    int32_t* dpiY);

/* Turns an 8-bit image (else GRLIB_ERR_BAD_HANDLE) to 1 bit with an adaptive threshold. The width
 * grows to a multiple of 32, with white. */
GRLIB_API int32_t GRLIB_CALL GRLIB_Convert8GS2BW(GRLIB_HANDLE handle);
/* kind is a GRLIB_FLIP_*. 1- and 8-bit images only, else GRLIB_ERR_BAD_KIND. */
GRLIB_API int32_t GRLIB_CALL GRLIB_FlipBitMap(GRLIB_HANDLE handle, uint8_t kind);
/* kind is a GRLIB_ROTATE_*. 8-bit images, and 1-bit images by a half turn; else GRLIB_ERR_BAD_KIND.
 * A quarter turn exchanges the two resolutions too. */
GRLIB_API int32_t GRLIB_CALL GRLIB_RotateBitMap(GRLIB_HANDLE handle, uint8_t kind);
/* Returns a new handle with `top`, gapRows blank rows and `bottom`, or an error.
 * GRLIB_ERR_BAD_HANDLE when the two differ in depth, resolution or GRLIB_TYPE_*, or the gap is
 * negative. */
GRLIB_API GRLIB_HANDLE GRLIB_CALL GRLIB_MergeBitMap(GRLIB_HANDLE top, GRLIB_HANDLE bottom,
                                                    int32_t gapRows);
/* Gives `top` and `bottom`, live handles of which one may be `source`, the equal halves on either
 * side of gapRows rows; an odd last row is dropped. GRLIB_ERR_BAD_HANDLE for a gap below 0 or above
 * the height. */
GRLIB_API int32_t GRLIB_CALL GRLIB_SplitBitMap(GRLIB_HANDLE source, GRLIB_HANDLE top,
                                               GRLIB_HANDLE bottom, int32_t gapRows);

/* Returns an HBITMAP of the image for the HDC `deviceContext`, or NULL on any failure (and always
 * where there is no GDI). Free it with GRLIB_DestroyDDBitMap, which accepts NULL and always returns
 * 0. */
GRLIB_API void* GRLIB_CALL GRLIB_MakeDDBitMap(GRLIB_HANDLE handle, void* deviceContext);
GRLIB_API int32_t GRLIB_CALL GRLIB_DestroyDDBitMap(void* bitmap);

/* The matrix that each new handle, and each conversion, starts with: at first 1.25 on the diagonal
 * and 0.1 elsewhere. */
GRLIB_API int32_t GRLIB_CALL GRLIB_SetQRDefaultCoeff(const GRLIB_COLOR_COEFF* matrix);
GRLIB_API int32_t GRLIB_CALL GRLIB_GetQRDefaultCoeff(GRLIB_COLOR_COEFF* matrix);
/* The matrix for the colour QR images that are decoded into this handle from now on. */
GRLIB_API int32_t GRLIB_CALL GRLIB_SetQRColorCoeff(GRLIB_HANDLE handle,
                                                   const GRLIB_COLOR_COEFF* matrix);
GRLIB_API int32_t GRLIB_CALL GRLIB_GetQRColorCoeff(GRLIB_HANDLE handle, GRLIB_COLOR_COEFF* matrix);

/* ---- One image without a handle ---- */
/* These do what their GRLIB_* namesakes do. Those that need the image give GRLIB_ERR_BAD_HANDLE
 * when none is loaded. */

/* GRLIB_ERR_LOADED until VBGL_DestroyBitMap has freed the previous image. */
GRLIB_API int32_t GRLIB_CALL VBGL_LoadBitMap(const char* path);
/* Always 0. */
GRLIB_API int32_t GRLIB_CALL VBGL_DestroyBitMap(void);
/* Returns the image's GRLIB_TYPE_*. */
GRLIB_API int32_t GRLIB_CALL VBGL_GetBitMapType(void);
/* Takes GRLIB_FILE_AS_LOADED and GRLIB_FILE_BMP_BILEVEL as well. */
GRLIB_API int32_t GRLIB_CALL VBGL_SaveBitMap(const char* path, GRLIB_FILE_TYPE fileType);
GRLIB_API int32_t GRLIB_CALL VBGL_SetJpgQuality(uint8_t quality, uint8_t second);
GRLIB_API int32_t GRLIB_CALL VBGL_FlipBitMap(uint8_t kind);
GRLIB_API int32_t GRLIB_CALL VBGL_RotateBitMap(uint8_t kind);

/* ---- File to file ---- */
/* These leave the loaded image alone, and return the first failure of loading, merging or
 * splitting, and saving. A JPEG gets `quality` when both qualities are at least 10, else the
 * default one. */

GRLIB_API int32_t GRLIB_CALL VBGL_MergeBitMap(const char* topPath, const char* bottomPath,
                                              const char* outputPath, int32_t gapRows,
                                              GRLIB_FILE_TYPE fileType, uint8_t quality,
                                              uint8_t second);
/* sourceKind, a GRLIB_SOURCE_*, says whether `top` and `bottom` are paths or QR images in memory.
 */
GRLIB_API int32_t GRLIB_CALL VBGL_MergeBitMapEx(const void* top, const void* bottom,
                                                const char* outputPath, int32_t gapRows,
                                                GRLIB_FILE_TYPE fileType, uint8_t quality,
                                                uint8_t second, int32_t sourceKind);
GRLIB_API int32_t GRLIB_CALL VBGL_SplitBitMap(const char* path, const char* topPath,
                                              const char* bottomPath, int32_t gapRows,
                                              GRLIB_FILE_TYPE fileType, uint8_t quality,
                                              uint8_t second);

#ifdef __cplusplus
}
#endif

#endif
