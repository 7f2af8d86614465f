// Batches on the older generation, in work mode 1. They return public codes as they stand.
#pragma once

#include "documents/document_record.h"

#include <atomic>

namespace dov::usb {

// The body of DOV_AutoDocHandle: the entry checks, then the run; reports the batch's end to the
// image-quality library whatever the result.
PublicCode Doc_AutoDocHandleV2(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* handled);

// What the batch event at the end of a run reports.
struct RunEnd {
    std::atomic<uint8_t> lastId = 0;             // of the document fed last
    std::atomic<uint32_t> lastCodelineFlags = 0; // of the codeline stored last
};

// The entry checks: work mode 1, the prefix and the out count. Format 1 is 0, and so is any
// format without dov_glib.
PublicCode Dev_AutoDocHandleV2(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* handled, RunEnd& end);

// The caller's thread feeds, and each document gets a worker that writes its files: codeline
// "<folder><prefix><number>.txt" and images with the suffixes "f", "r", "w1" and "w2". A count of
// 0 feeds until the feeder is empty. Returns once every worker has ended.
PublicCode Doc_AutoRunV2(DOV_DEVICE& device, uint32_t count, uint8_t options, uint8_t format,
                         const std::string& base, uint32_t first, uint32_t* handled, RunEnd& end);

// The public code of what the reader's status shows, or 0.
PublicCode Doc_ReaderErrorV2(DOV_DEVICE& device);

} // namespace dov::usb
