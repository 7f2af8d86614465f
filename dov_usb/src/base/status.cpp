/*
 * Translates internal statuses into the public codes. Single statuses are looked up in a table,
 * two runs of consecutive ones are computed from their distance to the first of the run, and
 * whatever is left becomes DOV_ERR_INTERNAL. PublicCode calls this when it is made from a status,
 * so a new status needs a row here, or a place in a run, to reach the application as a code of its
 * own.
 */
#include "base/status.h"

namespace dov::usb {
namespace {

struct Translation {
    DOV_STATUS status;
    DOV_RESULT code;
};

// Several statuses can share a code, as DOV_ST_NOT_READY and DOV_ST_NOT_ALLOWED do, so there is no
// way back. The first matching row wins. DOV_ST_MISSING has no row and lies in neither run, so it
// comes out as DOV_ERR_INTERNAL.
constexpr Translation kTranslations[] = {
    {DOV_ST_OK, DOV_ERR_OK},
    {DOV_ST_NOT_READY, DOV_ERR_NOT_READY},
    {DOV_ST_NOT_ALLOWED, DOV_ERR_NOT_READY},
    {DOV_ST_BAD_VALUE, DOV_ERR_PARAM_HANDOVER},
    {DOV_ST_COMM, DOV_ERR_COMM},
    {DOV_ST_WRONG_PROTOCOL, DOV_ERR_WRONG_PROTOCOL},
    {DOV_ST_BUSY, DOV_ERR_DEVICE_BUSY},
    {DOV_ST_NOT_FOUND, DOV_ERR_DEVICE_NOT_FOUND},
    {DOV_ST_NOT_SUPPORTED, DOV_ERR_NOT_SUPPORTED},
    {DOV_ST_USB_OPEN, DOV_ERR_USB_OPEN},
    {ReaderError(0), DOV_ERR_READER_1},
    {ReaderError(1), DOV_ERR_READER_2},
    {ReaderError(2), DOV_ERR_READER_4},
    {ReaderError(3), DOV_ERR_READER_8},
    {PocketFull(1), DOV_ERR_POCKET_1},
    {PocketFull(2), DOV_ERR_POCKET_2},
    {PocketFull(3), DOV_ERR_POCKET_3},
    {PocketFull(4), DOV_ERR_POCKET_4},
    {PocketFull(5), DOV_ERR_POCKET_5},
    {PocketFull(6), DOV_ERR_POCKET_6},
    {PocketFull(7), DOV_ERR_POCKET_7},
    {DOV_ST_PATH_BUSY, DOV_ERR_PATH_BUSY},
    {DOV_ST_FEED_TIMEOUT, DOV_ERR_FEED_TIMEOUT},
    {DOV_ST_READ_TIMEOUT, DOV_ERR_FEED_TIMEOUT},
    {DOV_ST_FEEDER_TIMEOUT, DOV_ERR_FEEDER_TIMEOUT},
    {DOV_ST_EJECT_TIMEOUT, DOV_ERR_EJECT},
    {DOV_ST_NO_DOCUMENT, DOV_ERR_NO_DOCUMENT},
    {DOV_ST_DOC_DONE, DOV_ERR_DOC_DONE},
    {DOV_ST_DOUBLE_FEED, DOV_ERR_DOUBLE_FEED},
    {DOV_ST_IMAGE_MEMORY, DOV_ERR_IMAGE_MEMORY},
    {DOV_ST_IMAGE_TIMEOUT, DOV_ERR_IMAGE_NOT_READY},
    {DOV_ST_NO_IMAGE, DOV_ERR_IMAGE_FLAG},
    {DOV_ST_IMAGE_EMPTY, DOV_ERR_IMAGE_EMPTY},
    {DOV_ST_FILE_WRITE, DOV_ERR_IMAGE_FILE},
    {DOV_ST_DI_OPEN, DOV_ERR_DI_OPEN},
    {DOV_ST_DI_CLOSE, DOV_ERR_DI_CLOSE},
    {DOV_ST_DI_INFO, DOV_ERR_DI_INFO},
    {DOV_ST_DI_PROCESS, DOV_ERR_DI_PROCESS},
    {DOV_ST_GLIB_MISSING, DOV_ERR_IMGLIB_MISSING},
    {DOV_ST_GLIB_FAILED, DOV_ERR_IMGLIB_FAILED},
    {DOV_ST_DI_START, DOV_ERR_DI_START},
    {DOV_ST_DI_STOP, DOV_ERR_DI_STOP},
    {DOV_ST_CODELINE_TIMEOUT, DOV_ERR_CODELINE_TIMEOUT},
    {DOV_ST_CODELINE_EMPTY, DOV_ERR_CODELINE_EMPTY},
    {DOV_ST_CODELINE_REJECTS, DOV_ERR_CODELINE_REJECTS},
    {DOV_ST_NO_CODELINE, DOV_ERR_NO_CODELINE},
    {DOV_ST_OCR_FAILED, DOV_ERR_DI_OCR},
    {DOV_ST_FILE_OPEN, DOV_ERR_FILE_OPEN},
    {DOV_ST_FILE_READ, DOV_ERR_FILE_READ},
    {DOV_ST_NO_ACK, DOV_ERR_SHORT_REPLY},
    {DOV_ST_FONT_FORMAT, DOV_ERR_FONT_FORMAT},
    {DOV_ST_DI_BARCODE, DOV_ERR_DI_BARCODE},
};

// The lengths of the two runs, statuses 1 to 12 and 1200 to 1202. They have to agree with the
// enumeration.
constexpr int32_t kArgumentStatuses = 12;
constexpr int32_t kThreadStatuses = 3;

// Negative for a status below the first, which is why the callers test for n >= 0.
int32_t DistanceFrom(DOV_STATUS first, DOV_STATUS status) {
    return static_cast<int32_t>(status) - static_cast<int32_t>(first);
}

} // namespace

DOV_RESULT Dev_MapStatusToError(DOV_STATUS status) {
    for (const Translation& translation : kTranslations) {
        if (translation.status == status)
            return translation.code;
    }
    // Status 3 is at distance 2 and gives DOV_ERR_BAD_ARGUMENT + 2, the same code as
    // BadArgument(2). Status 13 would be at distance 12 and is no longer in the run.
    if (const int32_t n = DistanceFrom(DOV_ST_BAD_ARG, status); n >= 0 && n < kArgumentStatuses)
        return DOV_ERR_BAD_ARGUMENT + n;
    // This run counts downwards: status 1202 is at distance 2 and gives DOV_ERR_NOT_AVAILABLE - 2.
    if (const int32_t n = DistanceFrom(DOV_ST_THREAD, status); n >= 0 && n < kThreadStatuses)
        return DOV_ERR_NOT_AVAILABLE - n;
    return DOV_ERR_INTERNAL;
}

} // namespace dov::usb
