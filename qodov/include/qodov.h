/*
 * qodov: the Scanning API of the DOV cheque readers.
 *
 * Call order
 *
 *     QoDov_Init
 *       QoDov_Open                      one reader at a time in a process
 *         QoDov_SetParam ...            every open starts from the defaults
 *         QoDov_Run                     any number of times; blocks until the batch has ended
 *         QoDov_GetError ...            after a failed run, until it gives QD_ERR__OK
 *       QoDov_Close
 *     QoDov_Deinit
 *
 * QoDov_GetErrorDesc and the three name queries work at any time.
 *
 * Threads
 *
 * Any thread may call any function, but Init, Deinit, Open and Close must not overlap another call,
 * except that a Close during a run is safely refused. During a run the machine answers only
 * QoDov_GetAllowedParamVals, QoDov_GetAllowedParamRange, QoDov_Exe and QoDov_GetError, from a
 * callback or from anywhere else; the rest give
 * QD_ERR__MACHINE_FAILURE__INCOMPATIBLE_MACHINE_STATE. Each document has a thread of its own, which
 * calls its callbacks: see QODOV_RUN_OPTS.
 *
 * Memory
 *
 * The library keeps no pointer that it is given beyond the call, and the caller frees nothing that
 * it receives. Whatever a callback is handed, and whatever that points to, lives until the callback
 * returns. A text buffer must be longer than its text; an array passes its capacity in and its
 * count out. Too small a one gives QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL and is left as it was.
 *
 * Each enumeration is a list of X(name, value), from which both the constants and the library's
 * name queries are made.
 */
#pragma once

#include <stdint.h>

#ifdef _WIN32
#define QODOV_API __stdcall
#define QODOV_CALLBACK __cdecl
#define QODOV_EXPORT
#else
#define QODOV_API
#define QODOV_CALLBACK
#define QODOV_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* NOLINTBEGIN(modernize-*): this header is C. */
/* clang-format off */

#define QODOV_CONSTANT(name, value) name = (value),
#define QODOV_ERROR_CONSTANT(name, value, message) name = (value),

/* ---- Results -------------------------------------------------------------------------------- */

/* The high word is the category, the low word the number within it. Programs match on the messages,
 * so they keep their spelling. */
typedef int32_t QODOV_ERROR;
#define QODOV_ERRORS(X) \
    X(QD_ERR__OK, 0x0, "No error") \
    X(QD_ERR__SW_BUG__INVALID_VALUE, 0x1, "Software bug: invalid value") \
    X(QD_ERR__SW_BUG__INVALID_OPERATION, 0x2, "Software bug: invalid operation") \
    X(QD_ERR__SW_BUG__WIN32_API_ERROR, 0x3, "Software bug: Windows API error") \
    X(QD_ERR__SW_BUG__SYSTEM_EXCEPTION, 0x4, "Software bug: system exception") \
    X(QD_ERR__MEMORY_FAILURE__CANNOT_ALLOCATE_MEMORY, 0x10001, "Memory failure: cannot allocate memory") \
    X(QD_ERR__BAD_ENVIRONMENT__INIT_ALREADY_DONE, 0x20001, "Bad environment: initialization already done") \
    X(QD_ERR__BAD_ENVIRONMENT__INIT_NOT_DONE, 0x20002, "Bad environment: initialization not done") \
    X(QD_ERR__BAD_ENVIRONMENT__DLL_NOT_FOUND, 0x20003, "Bad environment: dependent DLL not found") \
    X(QD_ERR__BAD_ENVIRONMENT__DLL_NOT_VALID, 0x20004, "Bad environment: dependent DLL not valid") \
    X(QD_ERR__BAD_ENVIRONMENT__CANNOT_INIT_DLL, 0x20005, "Bad environment: cannot initialized DLL") \
    X(QD_ERR__OPEN_FAILURE__CANNOT_CONNECT_TO_MACHINE, 0x30001, "Open failure: cannot connect to machine") \
    X(QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_MODEL, 0x30002, "Unsupported machine model") \
    X(QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_VERSION, 0x30003, "Unsupported machine version") \
    X(QD_ERR__OPEN_FAILURE__MACHINE_ALREADY_IN_USE, 0x30004, "Machine already in use") \
    X(QD_ERR__OPEN_FAILURE__MACHINE_NOT_PRESENT, 0x30005, "Machine not present") \
    X(QD_ERR__MACHINE_FAILURE__GENERIC_MACHINE_ERROR, 0x40001, "Machine failure: generic machine error") \
    X(QD_ERR__MACHINE_FAILURE__INCOMPATIBLE_MACHINE_STATE, 0x40002, "Machine failure: incompatible state") \
    X(QD_ERR__MACHINE_FAILURE__RESET_ERROR, 0x40003, "Machine failure: reset error") \
    X(QD_ERR__MACHINE_FAILURE__REGISTER_READ_ERROR, 0x40004, "Machine failure: register read error") \
    X(QD_ERR__MACHINE_FAILURE__REGISTER_WRITE_ERROR, 0x40005, "Machine failure: register write error") \
    X(QD_ERR__MACHINE_FAILURE__CODELINE_GET_ERROR, 0x40006, "Machine failure: codeline get error") \
    X(QD_ERR__MACHINE_FAILURE__IMAGE_GET_ERROR, 0x40007, "Machine failure: image get error") \
    X(QD_ERR__MACHINE_FAILURE__IMAGE_PROCESS_ERROR, 0x40008, "Machine failure: image process error") \
    X(QD_ERR__MACHINE_FAILURE__IMAGE_CLEAR_ERROR, 0x40009, "Machine failure: image clear error") \
    X(QD_ERR__MACHINE_FAILURE__PRINTER_SET_ERROR, 0x4000a, "Machine failure: printer set error") \
    X(QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR, 0x4000b, "Machine failure: pocekt set error") \
    X(QD_ERR__MACHINE_FAILURE__DOCUMENT_RESUME_ERROR, 0x4000c, "Machine failure: document resume error") \
    X(QD_ERR__MACHINE_FAILURE__DOCUMENT_CLEAR_ERROR, 0x4000d, "Machine failure: document clear error") \
    X(QD_ERR__BAD_VALUE__UNEXPECTED_NULL_POINTER, 0x50001, "Bad value: unexpected null pointer") \
    X(QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL, 0x50002, "Bad value: array too small") \
    X(QD_ERR__BAD_VALUE__INVALID_COMMUNICATION_INTERFACE, 0x50003, "Bad value: invalid communication interface") \
    X(QD_ERR__BAD_VALUE__INVALID_STRUCTURE_VERSION, 0x50004, "Bad value: invalid structure version") \
    X(QD_ERR__BAD_VALUE__INVALID_INSTANCE_HANDLE, 0x50005, "Bad value: invalid instance handle") \
    X(QD_ERR__BAD_VALUE__INVALID_COMMAND_ID, 0x50006, "Bad value: invalid command identifier") \
    X(QD_ERR__BAD_VALUE__INVALID_COMMAND_DATA, 0x50007, "Bad value: invalid command data") \
    X(QD_ERR__BAD_VALUE__INVALID_INFO_ID, 0x50008, "Bad value: invalid info identifier") \
    X(QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID, 0x50009, "Bad value: invalid parameter identifier") \
    X(QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE, 0x5000a, "Bad value: invalid parameter value") \
    X(QD_ERR__BAD_VALUE__INVALID_CALLBACK_RETURN_VALUE, 0x5000b, "Bad value: invalid callback return value") \
    X(QD_ERR__BAD_VALUE__INVALID_ENUMERATION_TYPE, 0x5000c, "Bad value: invalid enumeration type") \
    X(QD_ERR__BAD_VALUE__INVALID_ENUMERATION_VALUE, 0x5000d, "Bad value: invalid enumeration value") \
    X(QD_ERR__FILE_ERROR__CANNOT_OPEN_FILE, 0x60001, "File error: cannot open file") \
    X(QD_ERR__FILE_ERROR__WRITE_FAILED, 0x60002, "File error: write failed") \
    X(QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR, 0x70001, "Transport failure: generic document error") \
    X(QD_ERR__TRANSPORT_FAILURE__TIMEOUT_EXPIRED, 0x70002, "Transport failure: timeout expired") \
    X(QD_ERR__TRANSPORT_FAILURE__PATH_BUSY, 0x70003, "Transport failure: path is busy") \
    X(QD_ERR__TRANSPORT_FAILURE__POCKET_FULL, 0x70004, "Transport failure: one pocket is full") \
    X(QD_ERR__TRANSPORT_FAILURE__DOUBLE_FEED, 0x70005, "Transport failure: double feed") \
    X(QD_ERR__TRANSPORT_FAILURE__INVALID_PRINTER_STRING_SIZE, 0x70006, \
      "Transport failure: invalid printer string size") \
    X(QD_ERR__TRANSPORT_FAILURE__PRINTER_STRING_SET_TOO_LATE, 0x70007, \
      "Transport failure: printer string set too late") \
    X(QD_ERR__TRANSPORT_FAILURE__POCKET_SET_TOO_LATE, 0x70008, "Transport failure: pocket set too late") \
    X(QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_OPEN_IMAGE, 0x80001, "Image processing failure: cannot open image") \
    X(QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_CLOSE_IMAGE, 0x80002, "Image processing failure: cannot close image") \
    X(QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_STORE_IMAGE, 0x80003, "Image processing failure: cannot store image") \
    X(QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_ADJUST_IMAGE, 0x80004, "Image processing failure: cannot adjust image") \
    X(QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_GET_IMAGE_INFO, 0x80005, \
      "Image processing failure: cannot get image info") \
    X(QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_DO_OCR, 0x80006, "Image processing failure: cannot do OCR") \
    X(QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_READ_BARCODE, 0x80007, "Image processing failure: cannot read barcode") \
    X(QD_ERR__UNKNOWN, -1, "Unknown")
enum { QODOV_ERRORS(QODOV_ERROR_CONSTANT) };

/* ---- Enumerations --------------------------------------------------------------------------- */

typedef int32_t QODOV_MACHINE_MODEL;
#define QODOV_MACHINE_MODELS(X) \
    X(QD_MM__UNKNOWN, 0) /* to QoDov_Open: any model */ \
    X(QD_MM__DOV5205, 1) \
    X(QD_MM__DOV5205AF, 2) \
    X(QD_MM__DOV6205AF, 3) \
    X(QD_MM__DOV7205, 4) \
    X(QD_MM__DOV7206, 5) \
    X(QD_MM__DOV7210, 6) \
    X(QD_MM__DOV7211, 7) \
    X(QD_MM__DOV8210, 8) /* A4 */
enum { QODOV_MACHINE_MODELS(QODOV_CONSTANT) };

typedef int32_t QODOV_MACHINE_INTERFACE;
#define QODOV_MACHINE_INTERFACES(X) \
    X(QD_MI__USB, 1)
enum { QODOV_MACHINE_INTERFACES(QODOV_CONSTANT) };

typedef int32_t QODOV_CODELINE_SOURCE;
#define QODOV_CODELINE_SOURCES(X) \
    X(QD_CS__UNKNOWN, 0) \
    X(QD_CS__MICR, 1) /* the magnetic head */ \
    X(QD_CS__OCR, 2) /* the reader's optical reading */ \
    X(QD_CS__OCR1, 3) /* frame 1 of the front image */ \
    X(QD_CS__OCR2, 4) /* frame 2 of the front image */
enum { QODOV_CODELINE_SOURCES(QODOV_CONSTANT) };

typedef int32_t QODOV_CODELINE_FONT;
#define QODOV_CODELINE_FONTS(X) \
    X(QD_CF__UNKNOWN, 0) \
    X(QD_CF__CMC7, 1) \
    X(QD_CF__E13B, 2) \
    X(QD_CF__OCRA, 3) \
    X(QD_CF__OCRB, 4) \
    X(QD_CF__OCRA_ALPHA, 5) \
    X(QD_CF__OCRB_ALPHA, 6)
enum { QODOV_CODELINE_FONTS(QODOV_CONSTANT) };

typedef int32_t QODOV_IMAGE_SOURCE;
#define QODOV_IMAGE_SOURCES(X) \
    X(QD_IS__UNKNOWN, 0) \
    X(QD_IS__FRONT, 1) \
    X(QD_IS__REAR, 2)
enum { QODOV_IMAGE_SOURCES(QODOV_CONSTANT) };

typedef int32_t QODOV_IMAGE_TYPE;
#define QODOV_IMAGE_TYPES(X) \
    X(QD_IT__UNKNOWN, 0) \
    X(QD_IT__BLACKWHITE_1BPP, 1) \
    X(QD_IT__GRAYSCALE_8BPP, 2) \
    X(QD_IT__RGB_24BPP, 3) \
    X(QD_IT__GRAYSCALE_8BPP_RED_DROP, 4) /* red print drops out */
enum { QODOV_IMAGE_TYPES(QODOV_CONSTANT) };

typedef int32_t QODOV_IMAGE_FORMAT;
#define QODOV_IMAGE_FORMATS(X) \
    X(QD_IF__UNKNOWN, 0) \
    X(QD_IF__BMP, 1) \
    X(QD_IF__JPEG, 2) \
    X(QD_IF__TIFF, 3) /* group 4 for black and white, else without loss */
enum { QODOV_IMAGE_FORMATS(QODOV_CONSTANT) };

typedef int32_t QODOV_BARCODE_SOURCE;
#define QODOV_BARCODE_SOURCES(X) \
    X(QD_BS__UNKNOWN, 0) \
    X(QD_BS__BARCODE1, 1) \
    X(QD_BS__BARCODE2, 2)
enum { QODOV_BARCODE_SOURCES(QODOV_CONSTANT) };

typedef int32_t QODOV_BARCODE_TYPE;
#define QODOV_BARCODE_TYPES(X) \
    X(QD_BT__UNKNOWN, 0) \
    X(QD_BT__CODABAR, 1) \
    X(QD_BT__CODE128, 2) \
    X(QD_BT__SHORTCODE128, 3) \
    X(QD_BT__2OF5NONINTER, 4) \
    X(QD_BT__2OF5INTER, 5) \
    X(QD_BT__3OF9, 6) \
    X(QD_BT__EXT3OF9, 7) \
    X(QD_BT__CODE93, 8) \
    X(QD_BT__EAN8, 9) \
    X(QD_BT__EAN13, 10) \
    X(QD_BT__PATCHCODE, 11) \
    X(QD_BT__UPCA, 12) \
    X(QD_BT__UPCE, 13) \
    X(QD_BT__DATABAR, 14) \
    X(QD_BT__DATAMATRIX, 15) \
    X(QD_BT__MICROPDF417, 16) \
    X(QD_BT__PDF417, 17)
enum { QODOV_BARCODE_TYPES(QODOV_CONSTANT) };

typedef int32_t QODOV_COMMAND;
#define QODOV_COMMANDS(X) \
    X(QD_CMD__CLEAR_PATH, 1) /* eject whatever is in the paper path; the argument is 0 */ \
    X(QD_CMD__BEEP, 2) /* the argument is a QODOV_BEEP_FREQUENCY */
enum { QODOV_COMMANDS(QODOV_CONSTANT) };

typedef int32_t QODOV_BEEP_FREQUENCY;
#define QODOV_BEEP_FREQUENCIES(X) \
    X(QD_BF__LOW, 1) /* 2500 Hz */ \
    X(QD_BF__HIGH, 2) /* 5000 Hz */
enum { QODOV_BEEP_FREQUENCIES(QODOV_CONSTANT) };

/* The corner of the image from which a frame's offsets are measured. */
typedef int32_t QODOV_REFERENCE_CORNER;
#define QODOV_REFERENCE_CORNERS(X) \
    X(QD_RC__UNKNOWN, 0) \
    X(QD_RC__TOP_LEFT, 1) \
    X(QD_RC__TOP_RIGHT, 2) \
    X(QD_RC__BOTTOM_LEFT, 3) \
    X(QD_RC__BOTTOM_RIGHT, 4)
enum { QODOV_REFERENCE_CORNERS(QODOV_CONSTANT) };

/* The direction in which the text or the barcode in a frame reads. */
typedef int32_t QODOV_FRAME_ORIENTATION;
#define QODOV_FRAME_ORIENTATIONS(X) \
    X(QD_FO__UNKNOWN, 0) /* any direction */ \
    X(QD_FO__LEFT_TO_RIGHT, 1) \
    X(QD_FO__TOP_TO_BOTTOM, 2) \
    X(QD_FO__RIGHT_TO_LEFT, 3) \
    X(QD_FO__BOTTOM_TO_TOP, 4)
enum { QODOV_FRAME_ORIENTATIONS(QODOV_CONSTANT) };

typedef int32_t QODOV_SCAN_SIZE;
#define QODOV_SCAN_SIZES(X) \
    X(QD_SS__A6, 1) \
    X(QD_SS__A4, 2)
enum { QODOV_SCAN_SIZES(QODOV_CONSTANT) };

typedef int32_t QODOV_WORK_MODE;
#define QODOV_WORK_MODES(X) \
    X(QD_WM__NORMAL, 1) /* no stop: QD_PAR__PRINTER_STRING and QD_PAR__POCKET serve all */ \
    X(QD_WM__STOP_BEFORE_PRINTER, 2) /* waits for the codelines reply: its text and its pocket */ \
    X(QD_WM__STOP_BEFORE_SCANNER, 3) /* takes the reply's text, and QD_PAR__POCKET */
enum { QODOV_WORK_MODES(QODOV_CONSTANT) };

typedef int32_t QODOV_CODELINE_SELECTION;
#define QODOV_CODELINE_SELECTIONS(X) \
    X(QD_CS__ALL, 1) \
    X(QD_CS__BEST_ONLY, 2) /* the one with the fewest '?'; the earlier source on a tie */
enum { QODOV_CODELINE_SELECTIONS(QODOV_CONSTANT) };

typedef int32_t QODOV_IMAGE_MODE;
#define QODOV_IMAGE_MODES(X) \
    X(QD_IM__DUPLEX, 1) \
    X(QD_IM__FRONT, 2) \
    X(QD_IM__REAR, 3)
enum { QODOV_IMAGE_MODES(QODOV_CONSTANT) };

typedef int32_t QODOV_IMAGE_RESOLUTION;
#define QODOV_IMAGE_RESOLUTIONS(X) \
    X(QD_IR__100_DPI, 1) \
    X(QD_IR__200_DPI, 2) \
    X(QD_IR__300_DPI, 3)
enum { QODOV_IMAGE_RESOLUTIONS(QODOV_CONSTANT) };

typedef int32_t QODOV_SCAN_ORIENTATION;
#define QODOV_SCAN_ORIENTATIONS(X) \
    X(QD_SO__HORIZONTAL, 1) /* the direction of travel runs across the image */ \
    X(QD_SO__VERTICAL, 2) /* it runs down the image */ \
    X(QD_SO__AUTO, 3) /* cheques lie, pages stand */
enum { QODOV_SCAN_ORIENTATIONS(QODOV_CONSTANT) };

typedef int32_t QODOV_DOUBLE_FEED_MODE;
#define QODOV_DOUBLE_FEED_MODES(X) \
    X(QD_DFM__WARN, 1) /* the document goes on, and its result is marked already_done */ \
    X(QD_DFM__STOP, 2) /* it fails with QD_ERR__TRANSPORT_FAILURE__DOUBLE_FEED */
enum { QODOV_DOUBLE_FEED_MODES(QODOV_CONSTANT) };

/* The enumerations that QoDov_GetEnumNames knows. */
typedef int32_t QODOV_ENUM_TYPE;
enum {
    QD_ET__ERROR = 0,
    QD_ET__MACHINE_MODEL = 1,
    QD_ET__MACHINE_INTERFACE = 2,
    QD_ET__CODELINE_SOURCE = 3,
    QD_ET__CODELINE_FONT = 4,
    QD_ET__IMAGE_SOURCE = 5,
    QD_ET__IMAGE_TYPE = 6,
    QD_ET__IMAGE_FORMAT = 7,
    QD_ET__BARCODE_SOURCE = 8,
    QD_ET__BARCODE_TYPE = 9,
    QD_ET__COMMAND = 10,
    QD_ET__BEEP_FREQUENCY = 11,
    QD_ET__REFERENCE_CORNER = 12,
    QD_ET__FRAME_ORIENTATION = 13
};

/* ---- Information items and parameters ------------------------------------------------------- */

typedef int32_t QODOV_INFO;
#define QODOV_INFOS(X) \
    X(QD_INF__MACHINE_MODEL, 1) /* QoDov_GetInfo: a QODOV_MACHINE_MODEL */ \
    X(QD_INF__SCAN_SIZE, 2) /* QoDov_GetInfo: a QODOV_SCAN_SIZE */ \
    X(QD_INF__SERIAL_NUMBER, 3) /* QoDov_GetInfoStr */ \
    X(QD_INF__FIRMWARE_VERSION, 4) /* QoDov_GetInfoStr: eleven characters */
enum { QODOV_INFOS(QODOV_CONSTANT) };

/*
 * The notes give each parameter's values and, in brackets, its default. A "set" is read and written
 * with the Vect functions, a "text" with the Str functions, the rest with QoDov_GetParam and
 * QoDov_SetParam. A model that lacks a feature allows only 0 for its switch: ask
 * QoDov_GetAllowedParamVals.
 *
 * Frames are in millimetres and are read in the front image, which must therefore be scanned.
 *
 * A folder must exist; an empty one means no files. With N the document's index in ten digits:
 *     codelines   doc_N_cl_m.txt, doc_N_cl_o.txt, doc_N_cl_o1.txt, doc_N_cl_o2.txt
 *     barcodes    doc_N_bc1.txt, doc_N_bc2.txt
 *     images      doc_N_img_f and doc_N_img_r, with .bmp, .jpg or .tif
 *     report      doc_N.txt
 * Existing files are overwritten, and indices start at 0 after each open: see first_index.
 */
typedef int32_t QODOV_PARAMETER;
#define QODOV_PARAMETERS(X) \
    X(QD_PAR__WORK_MODE, 1)                           /* QODOV_WORK_MODE, by model [normal] */ \
    X(QD_PAR__MICR_ENABLED, 100)                      /* 0, 1 [0] */ \
    X(QD_PAR__MICR_FONT, 110)                         /* set of CMC7, E13B [CMC7] */ \
    X(QD_PAR__OCR_ENABLED, 200)                       /* 0, 1 [0] */ \
    X(QD_PAR__OCR_FONT, 210)                          /* set of E13B, OCRA, OCRB, OCRB_ALPHA [OCRA] */ \
    X(QD_PAR__OCR1_ENABLED, 300)                      /* 0, 1 [0] */ \
    X(QD_PAR__OCR1_FONT, 310)                         /* set of QODOV_CODELINE_FONT [OCRA] */ \
    X(QD_PAR__OCR1_FRAME_REFERENCE_CORNER, 320)       /* QODOV_REFERENCE_CORNER [bottom right] */ \
    X(QD_PAR__OCR1_FRAME_OFFSET_HORIZ, 321)           /* from 0 [0] */ \
    X(QD_PAR__OCR1_FRAME_OFFSET_VERT, 322)            /* from 0 [3] */ \
    X(QD_PAR__OCR1_FRAME_WIDTH, 323)                  /* 0 to 500 [500] */ \
    X(QD_PAR__OCR1_FRAME_HEIGHT, 324)                 /* 0 to 125 [15] */ \
    X(QD_PAR__OCR1_FRAME_ORIENTATION, 330)            /* QODOV_FRAME_ORIENTATION, not 0 [left to right] */ \
    X(QD_PAR__OCR2_ENABLED, 400)                      /* 0, 1 [0] */ \
    X(QD_PAR__OCR2_FONT, 410)                         /* set of QODOV_CODELINE_FONT [OCRA] */ \
    X(QD_PAR__OCR2_FRAME_REFERENCE_CORNER, 420)       /* QODOV_REFERENCE_CORNER [bottom right] */ \
    X(QD_PAR__OCR2_FRAME_OFFSET_HORIZ, 421)           /* from 0 [0] */ \
    X(QD_PAR__OCR2_FRAME_OFFSET_VERT, 422)            /* from 0 [3] */ \
    X(QD_PAR__OCR2_FRAME_WIDTH, 423)                  /* 0 to 500 [500] */ \
    X(QD_PAR__OCR2_FRAME_HEIGHT, 424)                 /* 0 to 125 [15] */ \
    X(QD_PAR__OCR2_FRAME_ORIENTATION, 430)            /* QODOV_FRAME_ORIENTATION [left to right] */ \
    X(QD_PAR__CODELINE_PATH, 1000)                    /* text: a folder [empty] */ \
    X(QD_PAR__CODELINE_SELECTION, 1010)               /* QODOV_CODELINE_SELECTION [all] */ \
    X(QD_PAR__BARCODE1_ENABLED, 1100)                 /* 0, 1 [0] */ \
    X(QD_PAR__BARCODE1_TYPE, 1110)                    /* set of QODOV_BARCODE_TYPE [CODE128] */ \
    X(QD_PAR__BARCODE1_FRAME_REFERENCE_CORNER, 1120)  /* QODOV_REFERENCE_CORNER [bottom right] */ \
    X(QD_PAR__BARCODE1_FRAME_OFFSET_HORIZ, 1121)      /* from 0 [0] */ \
    X(QD_PAR__BARCODE1_FRAME_OFFSET_VERT, 1122)       /* from 0 [0] */ \
    X(QD_PAR__BARCODE1_FRAME_WIDTH, 1123)             /* 0 to 500 [500] */ \
    X(QD_PAR__BARCODE1_FRAME_HEIGHT, 1124)            /* 0 to 500 [500] */ \
    X(QD_PAR__BARCODE1_FRAME_ORIENTATION, 1125)       /* QODOV_FRAME_ORIENTATION [any] */ \
    X(QD_PAR__BARCODE2_ENABLED, 1200)                 /* 0, 1 [0] */ \
    X(QD_PAR__BARCODE2_TYPE, 1210)                    /* set of QODOV_BARCODE_TYPE [CODE128] */ \
    X(QD_PAR__BARCODE2_FRAME_REFERENCE_CORNER, 1220)  /* QODOV_REFERENCE_CORNER [bottom right] */ \
    X(QD_PAR__BARCODE2_FRAME_OFFSET_HORIZ, 1221)      /* from 0 [0] */ \
    X(QD_PAR__BARCODE2_FRAME_OFFSET_VERT, 1222)       /* from 0 [0] */ \
    X(QD_PAR__BARCODE2_FRAME_WIDTH, 1223)             /* 0 to 500 [500] */ \
    X(QD_PAR__BARCODE2_FRAME_HEIGHT, 1224)            /* 0 to 500 [500] */ \
    X(QD_PAR__BARCODE2_FRAME_ORIENTATION, 1225)       /* QODOV_FRAME_ORIENTATION [any] */ \
    X(QD_PAR__BARCODE_PATH, 2000)                     /* text: a folder [empty] */ \
    X(QD_PAR__IMAGE_ENABLED, 2100)                    /* 0, 1 [0] */ \
    X(QD_PAR__IMAGE_MODE, 2110)                       /* QODOV_IMAGE_MODE [duplex] */ \
    X(QD_PAR__IMAGE_TYPE, 2120)                       /* QODOV_IMAGE_TYPE [grey] */ \
    X(QD_PAR__IMAGE_FORMAT, 2130)                     /* QODOV_IMAGE_FORMAT of the files [BMP] */ \
    X(QD_PAR__IMAGE_RESOLUTION, 2140)                 /* QODOV_IMAGE_RESOLUTION [200 dpi] */ \
    X(QD_PAR__SCAN_ORIENTATION, 2150)                 /* QODOV_SCAN_ORIENTATION [horizontal; DOV8210: auto] */ \
    X(QD_PAR__IMAGE_BRIGHTNESS, 2160)                 /* -100 to 100 [0] */ \
    X(QD_PAR__IMAGE_CONTRAST, 2161)                   /* -100 to 100 [0] */ \
    X(QD_PAR__JPEG_QUALITY, 2170)                     /* 0 to 100 [60] */ \
    X(QD_PAR__AUTOCROP_ENABLED, 2180)                 /* 0, 1 [1] */ \
    X(QD_PAR__DESKEW_ENABLED, 2190)                   /* 0, 1 [0] */ \
    X(QD_PAR__IMAGE_PATH, 2300)                       /* text: a folder [empty] */ \
    X(QD_PAR__PRINTER_ENABLED, 2400)                  /* 0, 1 [0] */ \
    X(QD_PAR__PRINTER_STRING, 2410)                   /* text: the endorsement for every document [empty] */ \
    X(QD_PAR__POCKET, 2500)                           /* 1 to the reader's count of pockets [1] */ \
    X(QD_PAR__DOUBLE_FEED_ENABLED, 2600)              /* 0, 1 [0] */ \
    X(QD_PAR__DOUBLE_FEED_MODE, 2610)                 /* QODOV_DOUBLE_FEED_MODE [stop] */ \
    X(QD_PAR__DOCUMENT_REPORT_PATH, 3000)             /* text: a folder [empty] */ \
    X(QD_PAR__TRANSPORT_TIMEOUT, 3100)                /* 0 to 65535 ms for each wait on the reader [5000] */ \
    X(QD_PAR__TRANSPORT_START_DELAY, 3200)            /* 0 to 65535, by firmware [0] */
enum { QODOV_PARAMETERS(QODOV_CONSTANT) };

/* clang-format on */

/* ---- What a document yields ----------------------------------------------------------------- */

/* An open machine. NULL is never one. */
typedef struct QODOV_MACHINE* QODOV_HINST;

/* Zero is false, anything else true. */
typedef int32_t QODOV_BOOL;

/* The room for each file name and for the endorsement in a reply, terminator included. */
enum { QODOV_REPLY_TEXT_SIZE = 256 };

/*
 * '?' stands for a character that could not be read. In the reader's own codelines runs of spaces
 * are single, and the five CMC7 symbols are ':', ';', '<', '=' and '>'. The frame, in dots, is
 * where the text was found in the image; it is all zero for the reader's own codelines.
 */
typedef struct QODOV_CODELINE {
    uint32_t version; /* 1 */
    QODOV_CODELINE_SOURCE source;
    QODOV_CODELINE_FONT font; /* unknown when the text is empty */
    const char* text;         /* never NULL */
    const char* file_name;    /* never NULL; empty while there is none */
    QODOV_REFERENCE_CORNER reference_corner;
    int32_t offset_horiz;
    int32_t offset_vert;
    int32_t width;
    int32_t height;
    QODOV_FRAME_ORIENTATION orientation;
} QODOV_CODELINE;

/* The fields mean what they mean in QODOV_CODELINE. */
typedef struct QODOV_BARCODE {
    uint32_t version; /* 1 */
    QODOV_BARCODE_SOURCE source;
    QODOV_BARCODE_TYPE type;
    const char* text;
    const char* file_name;
    QODOV_REFERENCE_CORNER reference_corner;
    int32_t offset_horiz;
    int32_t offset_vert;
    int32_t width;
    int32_t height;
    QODOV_FRAME_ORIENTATION orientation;
} QODOV_BARCODE;

/*
 * One side of a document. In the images callback it is always a bitmap in memory. In the result
 * callback a side that has been written to a file has that file's format and name, and no longer a
 * header or pixels. A side that the reader did not capture has no record.
 */
typedef struct QODOV_IMAGE {
    uint32_t version; /* 1 */
    QODOV_IMAGE_SOURCE source;
    QODOV_IMAGE_TYPE type;
    QODOV_IMAGE_FORMAT format;
    uint32_t bits_per_pixel;
    uint32_t width; /* pixels */
    uint32_t height;
    uint32_t x_resolution; /* dots per inch */
    uint32_t y_resolution;
    const void* bitmap_header; /* the 40-byte BITMAPINFOHEADER of the BMP format */
    const uint8_t* pixels;     /* rows as in a BMP: bottom first, each a multiple of four bytes */
    const char* file_name;     /* never NULL; empty while there is none */
} QODOV_IMAGE;

/* ---- The run and its callbacks -------------------------------------------------------------- */

typedef struct QODOV_DOC_STARTED_INFO {
    uint32_t version; /* 1 */
} QODOV_DOC_STARTED_INFO;

typedef struct QODOV_DOC_ENDED_INFO {
    uint32_t version;  /* 1 */
    QODOV_BOOL fed;    /* the reader took paper from the hopper */
    QODOV_ERROR error; /* QD_ERR__OK when nothing failed */
} QODOV_DOC_ENDED_INFO;

/*
 * file_names is the library's, with QODOV_REPLY_TEXT_SIZE characters for each record, in their
 * order, all empty; NULL when there are no records. A name put there is the whole path of that
 * item's file, which is then written even when its folder parameter is empty.
 */
typedef struct QODOV_NAME_REPLY {
    uint32_t version; /* 1 */
    char* file_names;
} QODOV_NAME_REPLY;

typedef struct QODOV_CODELINE_REPLY {
    uint32_t version; /* 1 */
    char* file_names; /* as in QODOV_NAME_REPLY */
    /* With QD_WM__STOP_BEFORE_PRINTER, on a reader of three pockets or more: where this document
     * goes; 0 leaves it to QD_PAR__POCKET. There a pocket that the reader does not have fails the
     * document with QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR, and it stays in the path. A reader
     * of fewer pockets sorts on its own and this is not used, whatever it holds. */
    uint32_t pocket;
    /* In both stopping modes, with QD_PAR__PRINTER_ENABLED, but not on the DOV6205AF: this
     * document's endorsement. Empty leaves it to QD_PAR__PRINTER_STRING. */
    char printer_string[QODOV_REPLY_TEXT_SIZE];
} QODOV_CODELINE_REPLY;

/* An array is NULL when its count is 0. */
typedef struct QODOV_DOC_RESULT {
    uint32_t version; /* 1 */
    uint32_t codeline_count;
    const QODOV_CODELINE* codelines;
    uint32_t image_count;
    const QODOV_IMAGE* images;
    uint32_t barcode_count;
    const QODOV_BARCODE* barcodes;
    QODOV_BOOL already_done; /* the reader flagged the document and let it pass: see QD_DFM__WARN */
} QODOV_DOC_RESULT;

typedef struct QODOV_RUN_RESULT {
    uint32_t version; /* 1 */
    uint32_t elapsed_ms;
} QODOV_RUN_RESULT;

/* The reader was asked to feed, and its hopper was not empty. The callback may replace *p_user,
 * which the document's later callbacks receive. False fails the document and ends the feeding. */
typedef QODOV_BOOL(QODOV_CALLBACK* QODOV_DOC_STARTED_CB)(uint32_t index, void** p_user,
                                                         const QODOV_DOC_STARTED_INFO* info);

/* Comes as soon as the reader has read the codeline, while a stopping work mode holds the document:
 * answer well within QD_PAR__TRANSPORT_TIMEOUT. With an OCR frame enabled it comes only after the
 * images are read, too late for a pocket or an endorsement. False discards the reply. */
typedef QODOV_BOOL(QODOV_CALLBACK* QODOV_CODELINES_CB)(uint32_t index, void* user, uint32_t count,
                                                       const QODOV_CODELINE* codelines,
                                                       QODOV_CODELINE_REPLY* reply);

/* These two come for every fed document, with a count of 0 and NULL if need be, before any file is
 * written. False discards the reply. */
typedef QODOV_BOOL(QODOV_CALLBACK* QODOV_BARCODES_CB)(uint32_t index, void* user, uint32_t count,
                                                      const QODOV_BARCODE* barcodes,
                                                      QODOV_NAME_REPLY* reply);
typedef QODOV_BOOL(QODOV_CALLBACK* QODOV_IMAGES_CB)(uint32_t index, void* user, uint32_t count,
                                                    const QODOV_IMAGE* images,
                                                    QODOV_NAME_REPLY* reply);

/* The document is complete, counted, and its files are closed. False fails it all the same. */
typedef QODOV_BOOL(QODOV_CALLBACK* QODOV_DOC_RESULT_CB)(uint32_t index, void* user,
                                                        const QODOV_DOC_RESULT* result);

/* The document failed; this takes the place of the callbacks that it had not yet reached. */
typedef void(QODOV_CALLBACK* QODOV_ERROR_CB)(uint32_t index, void* user, QODOV_ERROR error);

/* The last call for every started document, failed or not: the place to free its user value. False
 * queues QD_ERR__BAD_VALUE__INVALID_CALLBACK_RETURN_VALUE for the document. */
typedef QODOV_BOOL(QODOV_CALLBACK* QODOV_DOC_ENDED_CB)(uint32_t index, void* user,
                                                       const QODOV_DOC_ENDED_INFO* info);

/* Every document has ended; the machine still counts as running. False makes QoDov_Run give
 * QD_ERR__BAD_VALUE__INVALID_CALLBACK_RETURN_VALUE. */
typedef QODOV_BOOL(QODOV_CALLBACK* QODOV_RUN_ENDED_CB)(uint32_t docs_done,
                                                       const QODOV_RUN_RESULT* result);

/*
 * Any callback may be NULL. One document's come from that document's thread, in the order
 *
 *     on_doc_started, on_codelines, on_barcodes, on_images, on_doc_result, (on_error,) on_doc_ended
 *
 * Documents start in the order of their indices. After that they overlap: callbacks of different
 * documents run at the same time and may overtake each other, so guard what they share and go by
 * the index. Feeding pauses while eight documents are unfinished. on_run_ended alone is called on
 * the thread that called QoDov_Run.
 */
typedef struct QODOV_RUN_OPTS {
    uint32_t version; /* 2, or 1 for a record that ends before `user` */
    uint32_t first_index;
    QODOV_BOOL use_first_index; /* false: go on from the last run, using no index twice */
    QODOV_DOC_STARTED_CB on_doc_started;
    QODOV_DOC_ENDED_CB on_doc_ended;
    QODOV_CODELINES_CB on_codelines;
    QODOV_BARCODES_CB on_barcodes;
    QODOV_IMAGES_CB on_images;
    QODOV_DOC_RESULT_CB on_doc_result;
    QODOV_RUN_ENDED_CB on_run_ended;
    QODOV_ERROR_CB on_error;
    void* user; /* the user value with which each document starts */
} QODOV_RUN_OPTS;

/* ---- Functions ------------------------------------------------------------------------------ */

typedef struct QODOV_INIT_OPTS {
    uint32_t version; /* 1 */
} QODOV_INIT_OPTS;

typedef struct QODOV_OPEN_OPTS {
    uint32_t version;          /* 1 */
    QODOV_MACHINE_MODEL model; /* QD_MM__UNKNOWN for any */
    const char* serial_number; /* NULL for any */
} QODOV_OPEN_OPTS;

/* Reserved, and never read: pass NULL. */
typedef struct QODOV_EXE_OPTS {
    uint32_t version;
} QODOV_EXE_OPTS;

/* Reserved, and never read: pass NULL. */
typedef struct QODOV_GET_ERR_OPTS {
    uint32_t version;
} QODOV_GET_ERR_OPTS;

/* Every p_opts may be NULL. So may p_docs_done and the buffers of the name queries; no other
 * pointer. */

/* Checks for dov_usb 5.2.4 and dov_img 2.17 or later, and starts dov_img. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_Init(const QODOV_INIT_OPTS* p_opts);

/* Closes nothing: the handle of a machine left open works again after the next QoDov_Init. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_Deinit(void);

/* Opens a reader and sets every parameter to its default. A failure leaves the reader closed and
 * *p_hinst NULL. While a machine is open, gives QD_ERR__OPEN_FAILURE__MACHINE_ALREADY_IN_USE. A
 * reader of the older generation, or one whose firmware cannot tell its serial number, gives
 * QD_ERR__OPEN_FAILURE__UNSUPPORTED_MACHINE_VERSION. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_Open(QODOV_HINST* p_hinst, QODOV_MACHINE_INTERFACE interf,
                                              const QODOV_OPEN_OPTS* p_opts);

/* Refused during a run. Otherwise the handle is gone, even when the reader could not be closed. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_Close(QODOV_HINST hinst);

/* An unknown item, or one of the other kind, gives QD_ERR__BAD_VALUE__INVALID_INFO_ID. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetInfo(QODOV_HINST hinst, QODOV_INFO info,
                                                 int32_t* p_val);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetInfoStr(QODOV_HINST hinst, QODOV_INFO info,
                                                    char* val_str, uint32_t size);

/*
 * A parameter that lives in the reader is written to it, and read back from it, by each call. An
 * unknown parameter, or one of another kind, gives QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID. A value
 * that is not allowed gives QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE and changes nothing. A set
 * needs at least one element.
 */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetParam(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                  int32_t* p_val);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_SetParam(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                  int32_t val);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetParamVect(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                      int32_t vals[], uint32_t* p_count);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_SetParamVect(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                      const int32_t vals[], uint32_t count);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetParamStr(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                     char* val_str, uint32_t size);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_SetParamStr(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                     const char* val_str);

/* What this machine allows. Switches, enumerations and sets have values; plain numbers have a
 * range, ends included. Asking for the wrong one gives QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetAllowedParamVals(QODOV_HINST hinst,
                                                             QODOV_PARAMETER param, int32_t vals[],
                                                             uint32_t* p_count);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetAllowedParamRange(QODOV_HINST hinst,
                                                              QODOV_PARAMETER param, int32_t* p_min,
                                                              int32_t* p_max);

/*
 * Feeds num_of_docs documents (0: no limit), stopping early, without error, at an empty hopper.
 * *p_docs_done counts the complete documents, by atomic increments, as the run goes. On return no
 * thread of the run is left and no callback will follow.
 *
 * A failed document does not stop the others, though the reader may refuse to feed more, which
 * fails one further, unfed document. If any failed, the reader is reset. If the error queue is not
 * empty by then, the result is QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR, and
 * QoDov_GetError says which failed and why.
 */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_Run(QODOV_HINST hinst, uint32_t num_of_docs,
                                             uint32_t* p_docs_done, const QODOV_RUN_OPTS* p_opts);

/* Carries out a command; allowed during a run. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_Exe(QODOV_HINST hinst, QODOV_COMMAND cmd, int32_t arg,
                                             const QODOV_EXE_OPTS* p_opts);

/* Takes the oldest document error off the queue; (QD_ERR__OK, 0) when there is none. Each run
 * begins by emptying the queue. */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetError(QODOV_HINST hinst, QODOV_ERROR* p_err_id,
                                                  uint32_t* p_doc_index,
                                                  const QODOV_GET_ERR_OPTS* p_opts);

/* The message of a code, or "Unknown". The text lives as long as the library is loaded. */
QODOV_EXPORT const char* QODOV_API QoDov_GetErrorDesc(QODOV_ERROR code);

/*
 * The name of an enumeration, a parameter or an information item, and of one of its values, as this
 * header spells them. A NULL buffer is skipped; the first is filled even when the second fails. The
 * value of a plain number has an empty name; a text has none, which gives
 * QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID.
 */
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetEnumNames(QODOV_ENUM_TYPE type, int32_t val, char* name,
                                                      uint32_t name_size, char* val_name,
                                                      uint32_t val_name_size);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetParamNames(QODOV_PARAMETER param, int32_t val,
                                                       char* name, uint32_t name_size,
                                                       char* val_name, uint32_t val_name_size);
QODOV_EXPORT QODOV_ERROR QODOV_API QoDov_GetInfoNames(QODOV_INFO info, int32_t val, char* name,
                                                      uint32_t name_size, char* val_name,
                                                      uint32_t val_name_size);

/* NOLINTEND(modernize-*) */

#ifdef __cplusplus
}
#endif
