// Whether the reader can take a document.
#pragma once

#include "base/poll.h"
#include "device/device.h"

namespace dov::usb {

struct ReaderChecks {
    bool path = false;     // it is clear
    bool ready = false;    // for a feed
    bool document = false; // the feeder holds one
    bool pockets = false;  // none is full
};

// Reads the status, fails with any error that it shows, and then makes the checks.
DOV_STATUS Doc_CheckReader(DOV_DEVICE& device, ReaderChecks checks, ReaderStatus& status);

// Waits until the reader is ready, then makes the other checks. DOV_ST_FEED_TIMEOUT after the
// limit; DOV_ST_NOT_READY at once when the reader is not ready and `giveUp` is set.
DOV_STATUS Doc_WaitUntilReady(DOV_DEVICE& device, ReaderChecks checks, Milliseconds limit,
                              ReaderStatus& status, const std::atomic<bool>* giveUp = nullptr);

// DOV_ST_PATH_BUSY when a document is on its way to one of the first `pockets` pockets.
DOV_STATUS Doc_CheckSorterPath(DOV_DEVICE& device, uint8_t view, size_t pockets);

} // namespace dov::usb
