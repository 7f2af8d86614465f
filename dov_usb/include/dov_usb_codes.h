/* Results and constants of the device library. Include dov_usb.h, not this file. */
#pragma once

#include <stdint.h>

/* What every DOV_* function returns: one of the DOV_ERR_* values. */
typedef int32_t DOV_RESULT;

enum {
    DOV_ERR_OK = 0,

    /* The reader's error bits 0 to 3. Bits 0 and 2 are jams. */
    DOV_ERR_READER_1 = 1,
    DOV_ERR_READER_2 = 2,
    DOV_ERR_READER_4 = 4,
    DOV_ERR_READER_8 = 8,

    DOV_ERR_CODELINE_REJECTS = 5, /* the codeline was delivered and holds '?' */
    DOV_ERR_CODELINE_EMPTY = 7,   /* the codeline was delivered and is "-" */
    DOV_ERR_NO_CODELINE = 9,
    DOV_ERR_USB_OPEN = 10,
    DOV_ERR_HOST_OCR_MISSING = 11, /* the reader leaves recognition to a host without fonts */

    /* Plus the argument's position, counted from 0: 101 is the first one after the handle. */
    DOV_ERR_BAD_ARGUMENT = 100,

    DOV_ERR_COMM = 200, /* a transfer failed or timed out, or no reader is open */
    DOV_ERR_WRONG_PROTOCOL = 201,
    DOV_ERR_DEVICE_BUSY = 202, /* another process holds the reader */
    DOV_ERR_DEVICE_NOT_FOUND = 203,
    DOV_ERR_DI_START = 204, /* dov_img could not be loaded or started */
    DOV_ERR_DI_STOP = 205,

    DOV_ERR_FEED_TIMEOUT = 1001,
    DOV_ERR_FEEDER_TIMEOUT = 1002,
    DOV_ERR_CODELINE_TIMEOUT = 1003,
    DOV_ERR_IMAGE_NOT_READY = 1004,
    DOV_ERR_AUTO_DONE = 1005,   /* a run ended after the documents asked for */
    DOV_ERR_NO_DOCUMENT = 1006, /* the feeder is empty */
    DOV_ERR_IMAGE_READ = 1007,
    DOV_ERR_IMAGE_EMPTY = 1008,
    DOV_ERR_IMAGE_FILE = 1010,     /* an image or codeline file could not be written */
    DOV_ERR_IMGLIB_MISSING = 1011, /* dov_glib is missing or too old */
    DOV_ERR_IMGLIB_FAILED = 1012,
    DOV_ERR_DOC_DONE = 1013, /* the reader has already finished with the document: a success */
    DOV_ERR_DOUBLE_FEED = 1014,
    DOV_ERR_FILE_OPEN = 1015,
    DOV_ERR_FILE_READ = 1016,
    DOV_ERR_FONT_FORMAT = 1017,
    DOV_ERR_SHORT_REPLY = 1018, /* the reader did not acknowledge a block */
    DOV_ERR_BARCODE_LIB = 1021, /* SRBARCODE is missing */
    DOV_ERR_DI_BARCODE = 1022,
    DOV_ERR_EJECT = 1024,          /* a document is still busy, or was not ejected in time */
    DOV_ERR_PARAM_HANDOVER = 1025, /* a value was refused, or a result does not fit its buffer */
    DOV_ERR_DI_OCR = 1026,
    DOV_ERR_DI_OPEN = 1030,
    DOV_ERR_DI_CLOSE = 1031,
    DOV_ERR_DI_INFO = 1032,
    DOV_ERR_DI_PROCESS = 1033,

    DOV_ERR_NOT_AVAILABLE = -1, /* no badge reader, no serial data, no barcode */
    DOV_ERR_MODULE_STATE = -2,  /* badge reading is on, but no badge was read */
    DOV_ERR_BADGE_DATA = -3,

    /* A pocket is full or blocked. */
    DOV_ERR_POCKET = -4,
    DOV_ERR_POCKET_1 = -4,
    DOV_ERR_POCKET_2 = -5,
    DOV_ERR_POCKET_3 = -6,
    DOV_ERR_POCKET_4 = -12,
    DOV_ERR_POCKET_5 = -13,
    DOV_ERR_POCKET_6 = -14,
    DOV_ERR_POCKET_7 = -15, /* or any later one */

    DOV_ERR_NOT_READY = -7, /* or not allowed on this model or in this work mode */
    DOV_ERR_OUT_OF_MEMORY = -8,
    DOV_ERR_IMAGE_FLAG = -9, /* the document has no such image */
    DOV_ERR_FW_MISMATCH = -10,
    DOV_ERR_NO_OCR_MODULE = -11,
    DOV_ERR_TEXT_TIMEOUT = -16,
    DOV_ERR_NOT_SUPPORTED = -17, /* not on this generation or firmware level */
    DOV_ERR_IMAGE_MEMORY = -100,
    DOV_ERR_PATH_BUSY = -103, /* a document is still in the paper path */
    DOV_ERR_INTERNAL = -1000
};

/* Image selectors. As the options of a run, the first four and the two UV pairs can be or-ed. */
enum {
    DOV_SEL_FRONT = 0x11,
    DOV_SEL_REAR = 0x12,
    DOV_SEL_WINDOW1 = 0x24,
    DOV_SEL_WINDOW2 = 0x28,
    DOV_SEL_UV_PAIR_FRONT = 0x40, /* the ultraviolet image, with its companion where there is one */
    DOV_SEL_UV_PAIR_REAR = 0x80,
    DOV_SEL_BU_FRONT = 0x81, /* the companion alone */
    DOV_SEL_BU_REAR = 0x82,
    DOV_SEL_UV_FRONT = 0x83, /* the ultraviolet image alone */
    DOV_SEL_UV_REAR = 0x84,
    DOV_SEL_IR_FRONT = 0x85,
    DOV_SEL_IR_REAR = 0x86
};

/* Image formats. Codes 1, 3 and 5 give the same kind of file as 0, 2 and 4. */
enum {
    DOV_FMT_RAW = 0,
    DOV_FMT_BMP = 2,
    DOV_FMT_JPEG = 4,
    DOV_FMT_TIFF = 6,   /* CCITT group 3 */
    DOV_FMT_TIFF_G4 = 7 /* CCITT group 4 */
};

/* Types of DOV_Reset. 16, 48, 65, 112 and 113 are also passed on to the firmware. */
enum {
    DOV_RESET_DOCUMENTS = 17, /* also frees every document that the library holds */
    DOV_RESET_ERRORS = 32,
    DOV_RESET_PATH = 64 /* clears the paper path */
};

/* Data ids of DOV_SendData. */
enum {
    DOV_DATA_PRINTER1_TEXT = 18,
    DOV_DATA_PRINTER1_BLOCK = 19,
    DOV_DATA_PRINTER2_TEXT = 20,
    DOV_DATA_PRINTER2_BLOCK = 21,
    DOV_DATA_PRINTER3_TEXT = 22,
    DOV_DATA_PRINTER3_BLOCK = 23,
    DOV_DATA_SIGNAL = 80 /* older generation: no payload */
};

/* Flags of DOV_DocStart. */
enum {
    DOV_START_AT_ONCE = 1, /* fail unless the reader is ready now and its path is clear */
    DOV_START_IGNORE_FEEDER = 2,
    DOV_START_IGNORE_POCKETS = 4
};

/* Options of DOV_DocFreeEx. */
enum { DOV_FREE_DOCUMENT = 0, DOV_FREE_EARLY = 1 };

/* Modes of DOV_SaveDocImage. */
enum { DOV_SAVE_FILE = 0, DOV_SAVE_MEMORY = 1, DOV_SAVE_INFO = 128 };

/* Modes of DOV_OpenSerial. */
enum { DOV_SERIAL_CLOSE = 0, DOV_SERIAL_OPEN = 1, DOV_SERIAL_QUERY = 2 };

/* Mode bits of DOV_FirmwareCtrl. */
enum { DOV_FW_COMPARE = 1, DOV_FW_READ_FILE = 2 };

/* The image register's crop argument: 0, 1 or 2, with these bits under host image processing. */
enum { DOV_CROP_NEVER_TURN = 0x20, DOV_CROP_ALWAYS_TURN = 0x40, DOV_CROP_ON_HOST = 0x80 };

/* The image register's cmp argument that leaves compression to the host. */
enum { DOV_CMP_HOST = 5 };

/* Set in both pocket masks that DOV_GetSdhModeEx gives back. */
enum { DOV_SDH_MASK_VALID = 0x40000000 };

/* Buffers that the caller provides, in bytes, with the terminating zero. */
enum {
    DOV_MODEL_NAME_SIZE = 14,
    DOV_IDENTITY_SIZE = 3,
    DOV_SERIAL_NUMBER_SIZE = 32,
    DOV_CODELINE_SIZE = 1024
};
