#pragma once

#include "dov_usb_codes.h"

#include <cstdint>

namespace dov::usb {

// Internal statuses. Their numbers overlap the public codes and mean other things, so they do
// not convert to integers: PublicCode is the only way out.
enum class [[nodiscard]] DOV_STATUS : int32_t{
    DOV_ST_OK = 0,
    DOV_ST_BAD_ARG = 1, // up to 12, by position
    DOV_ST_MISSING = 100,
    DOV_ST_WRONG_STATE = 101,
    DOV_ST_NOT_READY = 102,
    DOV_ST_NOT_ALLOWED = 103,
    DOV_ST_BAD_VALUE = 104,
    DOV_ST_TOO_LONG = 105,
    DOV_ST_NO_MEMORY = 106,

    DOV_ST_COMM = 200,
    DOV_ST_WRONG_PROTOCOL = 201,
    DOV_ST_BUSY = 202,
    DOV_ST_NOT_FOUND = 203,
    DOV_ST_NOT_SUPPORTED = 204,
    DOV_ST_USB_OPEN = 205,

    DOV_ST_READER_ERR = 300, // up to 303, by error bit
    DOV_ST_POCKET = 304,     // up to 310, by pocket
    DOV_ST_PATH_BUSY = 311,

    DOV_ST_THREAD_START = 400,

    DOV_ST_FEED_TIMEOUT = 500,
    DOV_ST_RUN_TIMEOUT = 501,
    DOV_ST_READ_TIMEOUT = 502,
    DOV_ST_FEEDER_TIMEOUT = 503,
    DOV_ST_UNKNOWN_DOCUMENT = 504,
    DOV_ST_EJECT_TIMEOUT = 505,
    DOV_ST_NO_DOCUMENT = 506,
    DOV_ST_DOC_DONE = 507,
    DOV_ST_DOUBLE_FEED = 508,
    DOV_ST_NOT_IDLE = 509,

    DOV_ST_IMAGE_MEMORY = 600,
    DOV_ST_IMAGE_TIMEOUT = 601,
    DOV_ST_NO_IMAGE = 602,
    DOV_ST_IMAGE_EMPTY = 603,
    DOV_ST_FILE_CREATE = 604,
    DOV_ST_FILE_WRITE = 605,
    DOV_ST_DI_OPEN = 606,
    DOV_ST_DI_CLOSE = 607,
    DOV_ST_DI_INFO = 608,
    DOV_ST_DI_PROCESS = 609,

    DOV_ST_GLIB_MISSING = 700,
    DOV_ST_GLIB_FAILED = 701,
    DOV_ST_DI_START = 702,
    DOV_ST_DI_STOP = 703,

    DOV_ST_CODELINE_TIMEOUT = 801,
    DOV_ST_CODELINE_EMPTY = 802,
    DOV_ST_CODELINE_REJECTS = 803,
    DOV_ST_NO_CODELINE = 804,

    DOV_ST_STRIP_MEMORY = 900,
    DOV_ST_OCR_FAILED = 901,
    DOV_ST_NO_STRIP = 902,

    DOV_ST_FILE_OPEN = 1100,
    DOV_ST_FILE_READ = 1101,
    DOV_ST_NO_ACK = 1102,
    DOV_ST_FONT_FORMAT = 1103,

    DOV_ST_THREAD = 1200, // up to 1202
    DOV_ST_DI_BARCODE = 1300,
    DOV_ST_UNREADABLE = 10000, // the reader said something that has no meaning here
};
using enum DOV_STATUS;

// The status for bit 0 to 3 of the reader's error byte.
constexpr DOV_STATUS ReaderError(int bit) {
    return DOV_STATUS{static_cast<int32_t>(DOV_ST_READER_ERR) + bit};
}

// The status for pocket 1 to 7 being full.
constexpr DOV_STATUS PocketFull(int pocket) {
    return DOV_STATUS{static_cast<int32_t>(DOV_ST_POCKET) + pocket - 1};
}

DOV_RESULT Dev_MapStatusToError(DOV_STATUS status);

// What an export's worker returns. It is made from a DOV_ERR_* code as it stands, or from an
// internal status by translation, and never turns back: nothing is translated twice.
class [[nodiscard]] PublicCode {
public:
    // NOLINTBEGIN(google-explicit-constructor)
    constexpr PublicCode(DOV_RESULT code) : code_(code) {}
    PublicCode(DOV_STATUS status) : code_(Dev_MapStatusToError(status)) {}
    // NOLINTEND(google-explicit-constructor)

    constexpr DOV_RESULT value() const { return code_; }
    constexpr bool operator==(DOV_RESULT code) const { return code_ == code; }

private:
    DOV_RESULT code_;
};

// Positions count from 0, which is the handle's where a function takes one.
constexpr PublicCode BadArgument(int position) {
    return DOV_ERR_BAD_ARGUMENT + position;
}

constexpr bool Failed(DOV_STATUS status) {
    return status != DOV_ST_OK;
}

constexpr bool Failed(PublicCode code) {
    return code != DOV_ERR_OK;
}

// Refuses the first null pointer among consecutive arguments that start at `position`.
template <class... Pointee>
PublicCode RequirePointers(int position, const Pointee*... pointers) {
    const bool present[] = {(pointers != nullptr)...};
    for (const bool isPresent : present) {
        if (!isPresent)
            return BadArgument(position);
        ++position;
    }
    return DOV_ERR_OK;
}

} // namespace dov::usb

// Returns a step's failure, of either type, from the calling function.
#define DOV_TRY(...)                                                                               \
    do {                                                                                           \
        if (const auto stepResult = (__VA_ARGS__); ::dov::usb::Failed(stepResult))                 \
            return stepResult;                                                                     \
    } while (false)
