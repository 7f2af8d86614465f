// The optical codeline of a reader that has no recognition of its own and sends a strip instead.
#pragma once

#include "documents/document_record.h"
#include "images/file_names.h"

namespace dov::usb {

struct DOV_CODELINE_JOB {
    uint8_t id = 0;
    uint8_t orientations = 0; // of the document block
    DocumentInfo info;
    DecodeBlock decode;
    Milliseconds limit{};
    std::optional<std::string> filePrefix; // of the strips that are kept for debugging
    Naming naming = Naming::Suffixed;
};

inline bool ReadsStrip(const DOV_DEVICE& device, const WorkPlan& plan) {
    return plan.readsOnHost() && !device.config.hostImageProcessing;
}

// Reads the strip and sends the text to the reader, which makes it the document's codeline.
DOV_STATUS Doc_ReadStrip(DOV_DEVICE& device, const DOV_CODELINE_JOB& job);

// The same on a thread of the record's, which has ended before the record is freed.
DOV_STATUS Doc_StartStripThread(DOV_DEVICE& device, DOV_DOC_RECORD& record,
                                const DOV_CODELINE_JOB& job);

} // namespace dov::usb
