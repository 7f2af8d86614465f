// Applications built long ago fill and read these records, so their 32-bit layouts are fixed.
#include "qodov.h"

#include <cstddef>

#if UINTPTR_MAX == UINT32_MAX
// A 64-bit build has wider pointers and so other offsets, which is why the checks are confined to
// 32-bit builds. The macro leaves out the final semicolon, and its uses supply it.
#define FIELD_AT(record, field, offset) static_assert(offsetof(record, field) == (offset))

// The size checks catch a field that is added at the end. The offset checks catch two fields of
// equal size that change places, which leaves the size as it was.
static_assert(sizeof(QODOV_INIT_OPTS) == 4);

static_assert(sizeof(QODOV_OPEN_OPTS) == 12);
FIELD_AT(QODOV_OPEN_OPTS, model, 4);
FIELD_AT(QODOV_OPEN_OPTS, serial_number, 8);

// Eleven slots of four bytes. ToRecord in document/codeline.cpp fills this record and
// QODOV_BARCODE from one positional list, so the two must keep the same order of fields; they
// differ at offset 8, where one has the font and the other the type.
static_assert(sizeof(QODOV_CODELINE) == 44);
FIELD_AT(QODOV_CODELINE, source, 4);
FIELD_AT(QODOV_CODELINE, font, 8);
FIELD_AT(QODOV_CODELINE, text, 12);
FIELD_AT(QODOV_CODELINE, file_name, 16);
FIELD_AT(QODOV_CODELINE, reference_corner, 20);
FIELD_AT(QODOV_CODELINE, offset_horiz, 24);
FIELD_AT(QODOV_CODELINE, offset_vert, 28);
FIELD_AT(QODOV_CODELINE, width, 32);
FIELD_AT(QODOV_CODELINE, height, 36);
FIELD_AT(QODOV_CODELINE, orientation, 40);

static_assert(sizeof(QODOV_BARCODE) == 44);
FIELD_AT(QODOV_BARCODE, source, 4);
FIELD_AT(QODOV_BARCODE, type, 8);
FIELD_AT(QODOV_BARCODE, text, 12);
FIELD_AT(QODOV_BARCODE, file_name, 16);
FIELD_AT(QODOV_BARCODE, reference_corner, 20);
FIELD_AT(QODOV_BARCODE, offset_horiz, 24);
FIELD_AT(QODOV_BARCODE, offset_vert, 28);
FIELD_AT(QODOV_BARCODE, width, 32);
FIELD_AT(QODOV_BARCODE, height, 36);
FIELD_AT(QODOV_BARCODE, orientation, 40);

// file_name comes last here, at 44, while the codeline and barcode records have it at 16.
static_assert(sizeof(QODOV_IMAGE) == 48);
FIELD_AT(QODOV_IMAGE, source, 4);
FIELD_AT(QODOV_IMAGE, type, 8);
FIELD_AT(QODOV_IMAGE, format, 12);
FIELD_AT(QODOV_IMAGE, bits_per_pixel, 16);
FIELD_AT(QODOV_IMAGE, width, 20);
FIELD_AT(QODOV_IMAGE, height, 24);
FIELD_AT(QODOV_IMAGE, x_resolution, 28);
FIELD_AT(QODOV_IMAGE, y_resolution, 32);
FIELD_AT(QODOV_IMAGE, bitmap_header, 36);
FIELD_AT(QODOV_IMAGE, pixels, 40);
FIELD_AT(QODOV_IMAGE, file_name, 44);

static_assert(sizeof(QODOV_DOC_STARTED_INFO) == 4);

static_assert(sizeof(QODOV_DOC_ENDED_INFO) == 12);
FIELD_AT(QODOV_DOC_ENDED_INFO, fed, 4);
FIELD_AT(QODOV_DOC_ENDED_INFO, error, 8);

static_assert(sizeof(QODOV_NAME_REPLY) == 8);
FIELD_AT(QODOV_NAME_REPLY, file_names, 4);

// 268 less the first 12 leaves 256 bytes from printer_string to the end, so a change to its length
// shows in the size and not in an offset.
static_assert(sizeof(QODOV_CODELINE_REPLY) == 268);
FIELD_AT(QODOV_CODELINE_REPLY, file_names, 4);
FIELD_AT(QODOV_CODELINE_REPLY, pocket, 8);
FIELD_AT(QODOV_CODELINE_REPLY, printer_string, 12);

// Counts and arrays come in pairs: 4 with 8, 12 with 16, and 20 with 24.
static_assert(sizeof(QODOV_DOC_RESULT) == 32);
FIELD_AT(QODOV_DOC_RESULT, codeline_count, 4);
FIELD_AT(QODOV_DOC_RESULT, codelines, 8);
FIELD_AT(QODOV_DOC_RESULT, image_count, 12);
FIELD_AT(QODOV_DOC_RESULT, images, 16);
FIELD_AT(QODOV_DOC_RESULT, barcode_count, 20);
FIELD_AT(QODOV_DOC_RESULT, barcodes, 24);
FIELD_AT(QODOV_DOC_RESULT, already_done, 28);

static_assert(sizeof(QODOV_RUN_RESULT) == 8);
FIELD_AT(QODOV_RUN_RESULT, elapsed_ms, 4);

static_assert(sizeof(QODOV_RUN_OPTS) == 48);
FIELD_AT(QODOV_RUN_OPTS, first_index, 4);
FIELD_AT(QODOV_RUN_OPTS, use_first_index, 8);
FIELD_AT(QODOV_RUN_OPTS, on_doc_started, 12);
FIELD_AT(QODOV_RUN_OPTS, on_doc_ended, 16);
FIELD_AT(QODOV_RUN_OPTS, on_codelines, 20);
FIELD_AT(QODOV_RUN_OPTS, on_barcodes, 24);
FIELD_AT(QODOV_RUN_OPTS, on_images, 28);
FIELD_AT(QODOV_RUN_OPTS, on_doc_result, 32);
FIELD_AT(QODOV_RUN_OPTS, on_run_ended, 36);
FIELD_AT(QODOV_RUN_OPTS, on_error, 40);
FIELD_AT(QODOV_RUN_OPTS, user, 44);
#endif
