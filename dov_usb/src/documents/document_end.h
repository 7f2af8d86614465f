// The end of a document on either generation: its record is freed and its fate reported to the
// image-quality library.
#pragma once

#include "documents/document_record.h"

namespace dov::usb {

// Asks the reader for a reason when the record has none. Does nothing without image-quality
// support.
DOV_STATUS Doc_PollFaultState(DOV_DEVICE& device, DOV_DOC_RECORD& record);

// Reports nothing for a feed that picked up no paper.
void Doc_ReportDone(const DOV_DOC_RECORD& record);

// Frees the record of a single start that never came to an id.
DOV_STATUS Doc_DiscardUnfed(const DocumentPtr& record);

// The library's half of DOV_DocFree. The reader still has the document afterwards.
DOV_STATUS Doc_FreeRecord(DOV_DEVICE& device, const DocumentPtr& record);

// The library's half of DOV_RESET_DOCUMENTS.
DOV_STATUS Doc_FreeAllRecords(DOV_DEVICE& device);

} // namespace dov::usb
